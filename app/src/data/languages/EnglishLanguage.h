#pragma once

#include "data/languages/ILanguage.h"

// The English table; it also serves while no language is decided.
class EnglishLanguage final : public ILanguage {
public:
    EnglishLanguage();

    // Its texts.
    static const LanguageTable& table();
};
