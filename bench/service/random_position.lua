-- Catalogue requests at random positions over the Czech Republic, so no two ask the same and every
-- one reaches the store. Usage: wrk -s random_position.lua URL -- SQUARE [SHOWCOUNT [MORE KEYS]]
local square = 10
local showCount = 25
local more = ""

function init(args)
    square = tonumber(args[1]) or 10
    showCount = tonumber(args[2]) or 25
    more = args[3] or ""
    math.randomseed(os.time() + math.floor(os.clock() * 1000000))
end

local function split(value)
    local whole = math.floor(value)
    local digits = string.format("%.6f", value - whole):sub(3)
    return whole, digits
end

function request()
    local latA, latB = split(48.9 + math.random() * 2.0)
    local lonA, lonB = split(12.4 + math.random() * 6.2)
    local path = string.format(
        "/json.2.0.5.php?gps_lat_a=%d&gps_lat_b=%s&gps_lon_a=%d&gps_lon_b=%s&beginWith=0&showCount=%d&square=%d%s",
        latA, latB, lonA, lonB, showCount, square, more)
    return wrk.format("GET", path)
end
