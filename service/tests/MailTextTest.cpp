/*
 * Checks how `MailText::line` turns text typed by a user into one line of a mail, and that
 * registration mails treat a name that way. The table compares input and output directly. The last
 * test registers a plain and a forged name with one service and compares the two mails in its
 * outbox, so it needs no fixed line count.
 */
#include "mail/MailText.h"

#include "support/MailFolder.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::string typed;
    // Counts characters, not bytes, the ellipsis included: 6 leaves five letters and `…`; with 5,
    // `Jan ` loses its trailing space and gives `Jan…`.
    std::size_t maxCharacters;
    std::string expected;
};

class MailTextLine : public testing::TestWithParam<LineCase> {};

TEST_P(MailTextLine, KeepsTypedTextToOneHarmlessLine)
{
    EXPECT_EQ(MailText::line(GetParam().typed, GetParam().maxCharacters), GetParam().expected);
}

// In `ControlsAndTabs` the literal is split so that `\x7f` does not take in the `C`; the length 8
// keeps the NUL inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailTextLine,
    testing::Values(LineCase{"Plain", "Petra Nová", 60, "Petra Nová"},
                    LineCase{"LineBreaks", "Jan\r\n\r\nVáš účet byl zablokován.", 60,
                             "Jan Váš účet byl zablokován."},
                    LineCase{"BareCarriageReturn", "Jan\rPodpis", 60, "Jan Podpis"},
                    LineCase{"UnicodeSeparators", "Jan\u2028Řádek\u2029Odstavec\u0085Konec", 60,
                             "Jan Řádek Odstavec Konec"},
                    LineCase{"ControlsAndTabs",
                             std::string("A\x01\tB\x7f"
                                         "C\0D",
                                         8),
                             60, "A B C D"},
                    LineCase{"SpacesTrimmed", "   Jan    Novák  ", 60, "Jan Novák"},
                    LineCase{"Link", "Přihlaste se na http://evil.example/reset", 60,
                             "Přihlaste se na http[:]//evil[.]example/reset"},
                    LineCase{"BareDomain", "www.evil.example", 60, "www[.]evil[.]example"},
                    LineCase{"Abbreviations", "Ing. J. Novák, s.r.o.", 60, "Ing. J. Novák, s.r.o."},
                    LineCase{"CutAtCharacters", "Žluťoučký kůň", 6, "Žluťo…"},
                    LineCase{"CutBeforeSpace", "Jan Novák", 5, "Jan…"},
                    LineCase{"InvalidUtf8", "Jan\xff\xfeNovák", 60, "Jan Novák"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailTextInMails, ARegistrationNameCannotForgeParagraphsOrLinks)
{
    TestService service;
    const std::string forged = "Jan%0D%0A%0D%0AV%C3%A1%C5%A1%20%C3%BA%C4%8Det%20byl%20zablokov%C3%A1n.%20"
                               "P%C5%99ihlaste%20se%20na%20http%3A%2F%2Fevil.example%2F%0DKonec";
    service.get("/mobileRegister.php?ico=&name=Plain&surname=X&email=plain%40test.cz");
    service.get("/mobileRegister.php?ico=&name=" + forged + "&surname=X&email=forged%40test.cz");
    std::string plainMail, forgedMail;
    // Told apart by recipient, so the order of the files does not matter.
    for (const auto& mail : MailFolder::messages(service.folder() / "outbox"))
        (mail.find("To: plain@test.cz") != std::string::npos ? plainMail : forgedMail) = mail;
    ASSERT_FALSE(plainMail.empty());
    ASSERT_FALSE(forgedMail.empty());
    // The cut comes before the brackets: 59 characters and `…` make 60, then four bracket signs
    // bring the name to 64.
    EXPECT_EQ(forgedMail.find("http://evil.example"), std::string::npos) << forgedMail;
    // Sixty characters of the name at most.
    EXPECT_NE(
        forgedMail.find("Dobrý den Jan Váš účet byl zablokován. Přihlaste se na http[:]//evil[.]ex…,\r\n"),
        std::string::npos)
        << forgedMail;
    // As many lines as the mail of a plain name: nothing added, no bare CR.
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    const auto returns = [](const std::string& text) { return std::count(text.begin(), text.end(), '\r'); };
    EXPECT_EQ(lines(forgedMail), lines(plainMail));
    // Lines end in CRLF, so a CR left over from the name would make this count larger.
    EXPECT_EQ(returns(forgedMail), lines(forgedMail));
}

} // namespace
