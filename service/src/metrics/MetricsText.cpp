/*
 * Appends exposition lines to one string, which grows until take hands it over. The caller writes
 * a family and then its samples; neither their order nor repeated names are checked here. Help and
 * label texts are escaped on the way in, names are written as given.
 */
#include "metrics/MetricsText.h"

#include <charconv>
#include <cmath>

void MetricsText::family(std::string_view name, std::string_view type, std::string_view help)
{
    m_text.append("# HELP ").append(name).append(" ");
    // HELP escapes only backslashes and line ends.
    for (const char c : help)
        m_text.append(c == '\\' ? "\\\\" : c == '\n' ? "\\n" : std::string_view(&c, 1));
    m_text.append("\n# TYPE ").append(name).append(" ").append(type).append("\n");
}

void MetricsText::sample(std::string_view name, Labels labels, double value)
{
    m_text.append(name);
    // Without labels the braces are left out altogether.
    if (labels.size() > 0) {
        m_text += '{';
        bool first = true;
        for (const auto& [label, text] : labels) {
            if (!first)
                m_text += ',';
            first = false;
            m_text.append(label).append("=\"");
            // A quote would end the value early and a line end would split the sample: a"b is
            // written as a\"b.
            for (const char c : text)
                m_text.append(c == '\\'   ? "\\\\"
                              : c == '"'  ? "\\\""
                              : c == '\n' ? "\\n"
                                          : std::string_view(&c, 1));
            m_text += '"';
        }
        m_text += '}';
    }
    m_text += ' ';
    number(value);
    m_text += '\n';
}

void MetricsText::number(double value)
{
    // Handled apart because to_chars spells these in lower case, while the format wants NaN, +Inf
    // and -Inf.
    if (std::isnan(value)) {
        m_text += "NaN";
        return;
    }
    if (std::isinf(value)) {
        m_text += value > 0 ? "+Inf" : "-Inf";
        return;
    }
    char buffer[32];
    // The shortest text that reads back as the same double; counts come out as plain integers.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_text.append(buffer, ec == std::errc() ? end : buffer);
}

std::string MetricsText::seconds(long long micros)
{
    char buffer[32];
    // Fixed notation keeps exponents out of the label: 100 microseconds give 0.0001, not 1e-04,
    // and 5000000 give 5.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(micros) / 1e6,
                                         std::chars_format::fixed);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}
