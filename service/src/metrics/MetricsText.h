#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Writes Prometheus's text exposition format (version 0.0.4): a family's HELP and TYPE lines, then its
// samples, each `name{label="value",...} number`. Label values are escaped as the format says.
class MetricsText {
public:
    using Labels = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    void family(std::string_view name, std::string_view type, std::string_view help);
    void sample(std::string_view name, Labels labels, double value);
    void sample(std::string_view name, double value) { sample(name, {}, value); }

    // A bucket bound given in microseconds, as the seconds the format's `le` label takes.
    static std::string seconds(long long micros);

    const std::string& text() const { return m_text; }
    std::string take() { return std::move(m_text); }

private:
    void number(double value);

    std::string m_text;
};
