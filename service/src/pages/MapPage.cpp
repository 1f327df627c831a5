#include "pages/MapPage.h"

#include "http/JsonWriter.h"
#include "pages/Html.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace json = boost::json;

std::string MapPage::render(const View& view, const std::vector<CompanyHit>& companies)
{
    json::array pins;
    for (const auto& hit : companies) {
        const Company& c = hit.company;
        if (!c.lat || !c.lon)
            continue;
        json::object o;
        o["id"] = c.id;
        o["name"] = c.nazev;
        o["category"] = c.kategorie;
        o["address"] = c.ulice + (c.ulice.empty() || c.mesto.empty() ? "" : ", ") + c.mesto;
        o["lat"] = *c.lat;
        o["lon"] = *c.lon;
        pins.push_back(std::move(o));
    }
    json::object setup;
    setup["lat"] = view.lat;
    setup["lon"] = view.lon;
    setup["zoom"] = view.zoom;
    setup["tiles"] = view.tileUrl;
    setup["attribution"] = view.tileAttribution;
    setup["pins"] = std::move(pins);

    const std::string head =
        "<link rel=\"stylesheet\" href=\"/static/leaflet/leaflet.css\">"
        "<script src=\"/static/leaflet/leaflet.js\"></script>"
        "<style>html,body,#map{height:100%;margin:0}"
        "#map{background-color:#ece8de;background-image:linear-gradient(#fff 2px,transparent 2px),"
        "linear-gradient(90deg,#fff 2px,transparent 2px);background-size:64px 64px}"
        ".pin-label{font:12px Helvetica,Arial,sans-serif}</style>";
    std::string body = "<div id=\"map\"></div><script id=\"setup\" type=\"application/json\">";
    body += Html::scriptJson(JsonWriter::write(setup));
    body += R"(</script><script>
const setup = JSON.parse(document.getElementById('setup').textContent);
const map = L.map('map', {zoomControl: true}).setView([setup.lat, setup.lon], setup.zoom);
if (setup.tiles)
  L.tileLayer(setup.tiles, {maxZoom: 19, attribution: setup.attribution}).addTo(map);
L.circleMarker([setup.lat, setup.lon], {radius: 7, color: '#fff', weight: 3, fillColor: '#2e86ab', fillOpacity: 1})
  .addTo(map);
for (const pin of setup.pins) {
  const marker = L.circleMarker([pin.lat, pin.lon],
      {radius: 11, color: '#fff', weight: 2, fillColor: '#e0672b', fillOpacity: 0.95}).addTo(map);
  marker.bindTooltip(pin.name, {direction: 'top', className: 'pin-label'});
  // The app watches for this address and opens the company's detail.
  marker.on('click', () => { window.location.href = '/gm/detail/' + pin.id; });
}
</script>)";
    return Html::page("Velmora", head, body);
}
