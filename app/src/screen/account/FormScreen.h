#pragma once

#include "screen/ScreenBase.h"

#include <QVariantMap>

// The frame of the account and settings screens: only the header, with the screen's title and a back
// arrow, over one scrolling column of labelled inputs and buttons as wide as the stage less 60 × s (on a
// wide stage, as the centred readable column less 60 × s).
// The column's captions come from the current language as `texts` (text key → text), so the views only
// bind them.
class FormScreen : public ScreenBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FormScreen is the base of the form screens")

    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(int formWidth READ formWidth CONSTANT)

public:
    static constexpr int kMaxInputLength = 50;

    explicit FormScreen(QQuickItem* parent = nullptr);

    QVariantMap texts() const { return m_texts; }
    int formWidth() const;

    void initialize() override;

signals:
    void textsChanged();

protected:
    // The header's title; the column's captions.
    virtual QString formTitle() const = 0;
    virtual QVariantMap formTexts() const = 0;
    // Where the back arrow leads (the login and form screens differ).
    virtual void backArrowLeads() = 0;

private:
    void addBackArrow() override;

    QVariantMap m_texts;
};
