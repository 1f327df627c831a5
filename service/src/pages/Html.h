#pragma once

#include <string>
#include <string_view>

// Every value that goes into our pages passes through here.
class Html {
public:
    static std::string escape(std::string_view text);
    // An address fit for href/src: http(s) or a path of ours, escaped; anything else (javascript:...) gives
    // "".
    static std::string safeUrl(std::string_view url);
    // JSON text made safe inside <script>: no "</script>" or "<!--" can appear.
    static std::string scriptJson(std::string_view json);
    // The common frame of our pages.
    static std::string page(std::string_view title, std::string_view head, std::string_view body);
};
