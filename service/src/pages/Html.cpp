/*
 * Builds HTML text by joining strings: escape serves element text and quoted attributes, safeUrl
 * checks an address before escaping it, and scriptJson rewrites JSON for a script element. page
 * escapes its title only, so callers must prepare the values inside head and body themselves.
 */
#include "pages/Html.h"

std::string Html::escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // One pass over the input, so the ampersands written here are not escaped again; escaping a
    // text twice would show "&amp;" to the reader.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Html::safeUrl(std::string_view url)
{
    // "//host/x" also starts with a slash, but a browser reads it as an address on another host.
    const bool ours = url.starts_with("/") && !url.starts_with("//");
    if (!ours && !url.starts_with("http://") && !url.starts_with("https://"))
        return {};
    return escape(url);
}

std::string Html::scriptJson(std::string_view json)
{
    std::string out;
    out.reserve(json.size());
    for (const char c : json) {
        if (c == '<')
            out += "\\u003c";
        else if (c == '>')
            out += "\\u003e";
        else if (c == '&')
            out += "\\u0026";
        else
            out += c;
    }
    return out;
}

std::string Html::page(std::string_view title, std::string_view head, std::string_view body)
{
    std::string out = "<!DOCTYPE html>\n<html lang=\"cs\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                      "<title>";
    out += escape(title);
    out += "</title>";
    out += head;
    // This style follows head, so at equal specificity its rules win over the caller's.
    out += "<style>body{font-family:Helvetica,Arial,sans-serif;margin:0;color:#222;background:#f6f4ef}"
           "main{max-width:40em;margin:0 auto;padding:1em}h1{color:#e0672b}"
           "input,button{font-size:1.1em;padding:.5em;margin:.3em 0;width:100%;box-sizing:border-box}"
           "button{background:#e0672b;color:#fff;border:0;border-radius:4px}</style></head><body>";
    out += body;
    out += "</body></html>\n";
    return out;
}
