#pragma once

#include "data/languages/ILanguage.h"

// The Czech table, the app's first language.
class CzechLanguage final : public ILanguage {
public:
    CzechLanguage();

    // Its texts.
    static const LanguageTable& table();
};
