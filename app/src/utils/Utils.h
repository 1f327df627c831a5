#pragma once

#include <QVariant>
#include <QVariantList>

namespace utils {

// General list helpers. The data layer has its own Utils (data::Utils); the namespaces keep them apart.
class Utils {
public:
    Utils() = delete;

    // A plain list with the elements of `v`, in order: the form that sorting and QML take.
    template <typename List> static QVariantList vectorToArray(const List& v)
    {
        QVariantList list;
        list.reserve(qsizetype(v.size()));
        for (const auto& element : v)
            list.append(QVariant::fromValue(element));
        return list;
    }
};

} // namespace utils
