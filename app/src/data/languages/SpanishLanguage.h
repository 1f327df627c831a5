#pragma once

#include "data/languages/ILanguage.h"

// The Spanish table, only partly translated: the keys it does not translate give the Czech text.
// Nothing offers Spanish; a stored "spanish" choice is honoured.
class SpanishLanguage final : public ILanguage {
public:
    SpanishLanguage();

    // Its texts.
    static const LanguageTable& table();
};
