/*
 * Builds the map page as one HTML string in two halves: C++ packs the view and the companies into
 * a JSON object, and a fixed browser script parses that object and draws the map from it. The JSON
 * property names are the contract between the halves, so a renamed key must change in both. In the
 * browser the starting view is settled in steps: the service's view first, then one saved for the
 * same position, then one from the address's fragment, which wins over both. Fitting to the
 * nearest companies happens only if neither of the last two applied and the user has not moved the
 * map.
 */
#include "pages/MapPage.h"

#include "geo/GeoMath.h"
#include "http/JsonWriter.h"
#include "pages/DemoTileRenderer.h"
#include "pages/DistanceText.h"
#include "pages/Html.h"

#include <array>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace json = boost::json;

namespace {

// One colour per category id, the same on every page load. The pin's icon is the company's logo (the
// demo's logos are the signs of their kinds), else the category's initial.
constexpr std::array<const char*, 16> kPinColours = {
    "#e0672b", "#2e86ab", "#3f9c35", "#a23b72", "#c98a00", "#5b5bd6", "#c0392b", "#16877d",
    "#8e5b3a", "#d6457a", "#4a6fa5", "#7a9a01", "#b5651d", "#6c4f9e", "#2f7d5b", "#9c2f2f"};

constexpr const char* kDemoMapMark = "Ukázková mapa, smyšlené ulice · Demo map, made-up streets";

// The colour depends on the id alone, so a category keeps it whatever else is on the map. Ids 16
// apart share one: 3 and 19 both give "#a23b72". Reordering the table recolours existing
// categories.
std::string pinColour(std::int64_t categoryId)
{
    // The sign goes before the cast, because -1 cast straight to an unsigned 64-bit number would
    // leave remainder 15 instead of 1.
    const auto index = static_cast<std::size_t>(categoryId < 0 ? -categoryId : categoryId);
    return kPinColours[index % kPinColours.size()];
}

} // namespace

std::string MapPage::render(const View& view, const std::vector<CompanyHit>& companies)
{
    json::array pins;
    for (const auto& hit : companies) {
        const Company& c = hit.company;
        // A company lacking either coordinate gets no pin at all. The dereferences of lat and lon
        // further down rely on this check.
        if (!c.lat || !c.lon)
            continue;
        json::object o;
        // The script appends the id to "/gm/detail/" when the card is tapped, so it has to stay
        // the last segment of that address.
        o["id"] = c.id;
        o["name"] = c.nazev;
        // Shown on the card, and its first letter in capitals marks a pin that has no usable logo.
        // With an empty category the name's first letter serves, and with both empty a "?".
        o["category"] = c.kategorie;
        // The script writes this into the pin's style attribute as it stands, so it must remain a
        // plain CSS colour from the table.
        o["colour"] = pinColour(c.categoryId);
        o["logo"] = c.urlImg;
        // Without an offer text the card shows the address instead. The comma appears only between
        // two filled parts: street "A 5" and town "B" give "A 5, B", the town alone gives "B". If
        // both are empty too, the script leaves the line out.
        o["offer"] = c.nabidkaText.empty()
                         ? c.ulice + (c.ulice.empty() || c.mesto.empty() ? "" : ", ") + c.mesto
                         : c.nabidkaText;
        // The stars are the rating rounded to a whole number out of five, with the exact value
        // beside them: 4.4 gives four full stars, one empty one and "4.4". The script fills up to
        // five by subtraction, so the rating must not round to more than 5.
        o["rating"] = c.hodnoceni;
        // A count of 0 shows the "no ratings yet" text even beside a positive rating, while a
        // negative count keeps the stars and merely drops the number in brackets.
        o["ratings"] = c.ratingsCount;
        // The distance as the catalogue gives it and as the list writes it, so card and list agree.
        o["km"] = GeoMath::reportedKm(hit.distanceKm);
        // Text for the card alone; the script sorts by the number in "km" when it looks for the
        // eight nearest pins.
        o["distance"] = DistanceText::of(hit.distanceKm);
        o["lat"] = *c.lat;
        o["lon"] = *c.lon;
        pins.push_back(std::move(o));
    }
    json::object setup;
    // The position is the map's first centre and the place of the user's marker. Rounded to five
    // decimals it is also the key of a saved view, so a page for another position ignores that
    // view.
    setup["lat"] = view.lat;
    setup["lon"] = view.lon;
    setup["zoom"] = view.zoom;
    // Falling back to the zoom itself makes the two equal, which turns the script's fitting off,
    // as it runs only while zoom is below askedZoom. With zoom 13 and askedZoom 16 the fitted
    // value is held between them: 11 becomes 13, 14.5 stays, 18 becomes 16. Each near pin is
    // mirrored through the centre before fitting, so the user stays in the middle.
    setup["askedZoom"] = view.askedZoom > 0 ? view.askedZoom : view.zoom;
    setup["place"] = view.centre == Centre::Place;
    // An empty address makes the script skip the tile layer, and the attribution with it.
    setup["tiles"] = view.tileUrl;
    // Our own invented streets say so, whoever serves them.
    setup["attribution"] = !view.tileAttribution.empty()                 ? view.tileAttribution
                           : view.tileUrl == DemoTileRenderer::kTemplate ? kDemoMapMark
                                                                         : "";
    // With no pins this is still an empty array, which the script needs because it reads its
    // length and loops over it.
    setup["pins"] = std::move(pins);

    // The cluster plugin extends Leaflet's global object, so its script tag must follow Leaflet's.
    // The full height on html, body and the map gives the map its size. A pin is a box with one
    // sharp corner, turned by 45 degrees so that the corner points down, and its content is turned
    // back. The pin sizes 30 and 40 are repeated in the script's icon sizes and anchors and must
    // change together.
    const std::string head =
        "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1,user-scalable=no\">"
        "<link rel=\"stylesheet\" href=\"/static/leaflet/leaflet.css\">"
        "<link rel=\"stylesheet\" href=\"/static/leaflet/MarkerCluster.css\">"
        "<script src=\"/static/leaflet/leaflet.js\"></script>"
        "<script src=\"/static/leaflet/leaflet.markercluster.js\"></script>"
        "<style>html,body,#map{height:100%;margin:0}"
        "body{font:14px/1.3 Helvetica,Arial,sans-serif}"
        "#map{background:#eef0ec}"
        ".pin{width:30px;height:30px;border-radius:50% 50% 50% 0;transform:rotate(-45deg);"
        "border:2px solid #fff;box-shadow:0 1px 4px rgba(0,0,0,.35);display:flex;align-items:center;"
        "justify-content:center}"
        ".pin b{transform:rotate(45deg);color:#fff;font:bold 14px Helvetica,Arial,sans-serif}"
        ".pin img{transform:rotate(45deg);width:24px;height:24px;border-radius:50%;background:#fff}"
        ".pin.chosen{width:40px;height:40px;border:3px solid #1f2a30;box-shadow:0 0 0 5px "
        "rgba(255,255,255,.85),"
        "0 3px 10px rgba(0,0,0,.45)}"
        ".pin.chosen img{width:32px;height:32px}"
        ".cluster{width:38px;height:38px;border-radius:50%;background:#1f2a30;color:#fff;border:3px solid "
        "#fff;"
        "box-shadow:0 1px 5px rgba(0,0,0,.4);box-sizing:border-box;display:flex;align-items:center;"
        "justify-content:center;font:bold 15px Helvetica,Arial,sans-serif}"
        ".me{width:14px;height:14px;border-radius:50%;background:#2e86ab;border:3px solid #fff;"
        "box-shadow:0 0 0 6px rgba(46,134,171,.25)}"
        "#card{position:absolute;left:12px;right:12px;bottom:12px;z-index:1000;background:#fff;"
        "border-radius:12px;box-shadow:0 2px 12px rgba(0,0,0,.25);padding:12px 14px;display:none;"
        "cursor:pointer}"
        "#card h2{margin:0 0 2px;font-size:16px;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}"
        "#card .meta{color:#666;font-size:13px}#card .offer{margin-top:6px;overflow:hidden;"
        "display:-webkit-box;-webkit-line-clamp:2;-webkit-box-orient:vertical}"
        "#card .stars{color:#f5a623;letter-spacing:1px}#card .none{color:#999}"
        "#card .go{float:right;color:#2e86ab;font-size:22px;line-height:16px}</style>";
    // Both elements stand before the script because it looks them up as soon as it runs. The JSON
    // type keeps the browser from executing the data block.
    std::string body = "<div id=\"map\"></div><div id=\"card\" role=\"button\"></div>"
                       "<script id=\"setup\" type=\"application/json\">";
    // HTML escaping would not do here, since browsers do not decode entities inside a script
    // element and JSON.parse would then read altered text.
    body += Html::scriptJson(JsonWriter::write(setup));
    // The raw literal ends at the first closing bracket followed by a double quote, so that pair
    // must not occur inside the script. In choose, the old marker gets its plain icon back before
    // chosen is overwritten, as that icon is built from the old pin. A pin's click is kept from
    // reaching the map, whose own click handler hides the card and clears the choice.
    body += R"(</script><script>
const setup = JSON.parse(document.getElementById('setup').textContent);
const map = L.map('map', {zoomControl: true, zoomSnap: 0.25, maxZoom: 19}).setView([setup.lat, setup.lon], setup.zoom);
if (setup.tiles)
  L.tileLayer(setup.tiles, {maxZoom: 19, attribution: setup.attribution}).addTo(map);
map.attributionControl.setPrefix(false);
const glyph = (html, cls, size, anchor) => L.divIcon({html, className: '', iconSize: size, iconAnchor: anchor});
const text = (s) => { const e = document.createElement('span'); e.textContent = s; return e.innerHTML; };
L.marker([setup.lat, setup.lon], {icon: setup.place
    ? glyph('<div class="pin" style="background:#c0392b"><b>&#9679;</b></div>', '', [30, 30], [15, 34])
    : glyph('<div class="me"></div>', '', [20, 20], [10, 10]), interactive: false}).addTo(map);
// A page opened again for the same position after a company was opened from it keeps the user's view.
const viewKey = 'velmora.mapView';
const here = setup.lat.toFixed(5) + ',' + setup.lon.toFixed(5);
let restored = false;
try {
  const saved = JSON.parse(localStorage.getItem(viewKey) || 'null');
  localStorage.removeItem(viewKey);
  restored = !!(saved && saved.here === here);
  if (restored) map.setView([saved.lat, saved.lon], saved.zoom, {animate: false});
} catch (e) {}
// An address ending in "#view=LAT,LON,ZOOM" opens at that view (the app's "search this area" shows its
// results where the user had moved the map).
const asked = /^#view=(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?),(\d+(?:\.\d+)?)$/.exec(location.hash);
if (asked) {
  map.setView([+asked[1], +asked[2]], Math.min(19, +asked[3]), {animate: false});
  restored = true;
}
// The service's zoom brings the nearest companies into the smallest phone's view; this view may be larger
// and show them closer: as close as still shows them all around the user, never closer than asked.
// Again when the view gets its size, until the user moves the map.
let userMoved = false;
map.on('dragstart', () => { userMoved = true; });
map.zoomControl.getContainer().addEventListener('click', () => { userMoved = true; });
for (const type of ['wheel', 'touchstart']) map.getContainer().addEventListener(type, () => { userMoved = true; });
// Where the user has moved the view goes into the address's fragment, in the form above, so the app can
// offer to search there; no load and no history entry comes of it.
map.on('moveend', () => {
  if (!userMoved) return;
  const c = map.getCenter();
  try { history.replaceState(null, '', '#view=' + c.lat.toFixed(5) + ',' + c.lng.toFixed(5) + ',' + map.getZoom()); }
  catch (e) {}
});
const fitNearest = () => {
  if (restored || userMoved || !(setup.zoom < setup.askedZoom) || !setup.pins.length) return;
  const c = L.latLng(setup.lat, setup.lon);
  const around = L.latLngBounds([c, c]);
  for (const pin of setup.pins.slice().sort((a, b) => a.km - b.km).slice(0, 8)) {
    around.extend([pin.lat, pin.lon]);
    around.extend([2 * c.lat - pin.lat, 2 * c.lng - pin.lon]);
  }
  // Room for the pins' heads above their points and for the card at the bottom.
  const zoom = map.getBoundsZoom(around, false, L.point(40, 120));
  map.setView(c, Math.min(setup.askedZoom, Math.max(setup.zoom, zoom)), {animate: false});
};
fitNearest();
map.on('resize', fitNearest);
const card = document.getElementById('card');
let chosen = null;
const stars = (r, n) => {
  if (!(r > 0) || n === 0) return '<span class="none">' + text('Zatím bez hodnocení · No ratings yet') + '</span>';
  const full = Math.round(r);
  return '<span class="stars">' + '\u2605'.repeat(full) + '\u2606'.repeat(5 - full) + '</span> ' + r.toFixed(1) +
      (n > 0 ? ' (' + n + ')' : '');
};
// Pins that would overlap become one badge with their count; a tap on it zooms in to them.
const pins = L.markerClusterGroup({maxClusterRadius: 34, showCoverageOnHover: false,
  iconCreateFunction: (group) => glyph('<div class="cluster">' + group.getChildCount() + '</div>', '', [38, 38], [19, 19])});
const pinIcon = (pin, isChosen) => {
  const initial = text((pin.category || pin.name || '?').charAt(0).toUpperCase());
  // Only addresses of our own or of the web, so a stored logo text cannot become markup or script.
  const logo = /^(\/|https?:\/\/)[^"'<>\s]*$/.test(pin.logo || '') ? pin.logo : '';
  const inner = logo ? '<img alt="" src="' + logo + '">' : '<b>' + initial + '</b>';
  const side = isChosen ? 40 : 30;
  return glyph('<div class="pin' + (isChosen ? ' chosen' : '') + '" style="background:' + pin.colour + '">' +
      inner + '</div>', '', [side, side], [side / 2, side + 4]);
};
let chosenMarker = null;
const choose = (pin, marker) => {
  if (chosenMarker) chosenMarker.setIcon(pinIcon(chosen, false)).setZIndexOffset(0);
  chosen = pin;
  chosenMarker = marker;
  if (marker) marker.setIcon(pinIcon(pin, true)).setZIndexOffset(1000);
};
for (const pin of setup.pins) {
  const marker = L.marker([pin.lat, pin.lon], {icon: pinIcon(pin, false), title: pin.name}).addTo(pins);
  marker.on('click', (e) => {
    L.DomEvent.stopPropagation(e);
    choose(pin, marker);
    card.innerHTML = '<span class="go">\u203a</span><h2>' + text(pin.name) + '</h2><div class="meta">' +
        text(pin.category) + ' · <span class="distance">' + text(pin.distance) + '</span></div><div>' +
        stars(pin.rating, pin.ratings) + '</div>' +
        (pin.offer ? '<div class="offer">' + text(pin.offer) + '</div>' : '');
    card.style.display = 'block';
  });
}
pins.addTo(map);
map.on('click', () => { card.style.display = 'none'; choose(null, null); });
// The app watches for this address and opens the company's detail.
card.addEventListener('click', () => {
  if (!chosen) return;
  const c = map.getCenter();
  try { localStorage.setItem(viewKey, JSON.stringify({here, lat: c.lat, lon: c.lng, zoom: map.getZoom()})); }
  catch (e) {}
  window.location.href = '/gm/detail/' + chosen.id;
});
</script>)";
    return Html::page("Velmora", head, body);
}
