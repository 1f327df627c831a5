-- Company saves by one owner, each rewriting the whole record under a new name, as the app's editors send
-- them. Arguments: the owner's login token and the company id.
local token, id
local n = 0

init = function(args)
    token = args[1]
    id = args[2]
end

request = function()
    n = n + 1
    return wrk.format("GET", "/mobileEdit2.0.4.php?itemId=" .. id .. "&nazev=Pek%C3%A1rna%20" .. n ..
        "&ulice=Husova%201&mesto=Kou%C5%99im&psc=281%2061&ico=12345678" ..
        "&telefon=%5B%21PLUS%21%5D420%20777%20123%20456&email=info%40pekarna.cz&www=www.pekarna.cz" ..
        "&popis=Chl%C3%A9b%20z%20kvasu.&nabidka-text=Kol%C3%A1%C4%8De&gps_lat=50.0012&gps_lon=15.0021" ..
        "&facebook=&instagram=&twitter=&token=" .. token)
end
