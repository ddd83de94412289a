/*
 * Checks the CSV parser on raw text, then the translation server built on tables of that format.
 * Parsed rows come back through an out parameter, with a failure reported as false plus a
 * line-numbered message. The server tests load tables from text, a file or a folder, choose a
 * locale and read the result with translate(), which gives back the key itself when there is
 * nothing to show. Loading adds to what the server already holds, so the order of loads matters
 * within a test. Warnings are observed through a ScopedLogCapture that has to exist before the
 * call that logs them.
 */
#include "engine/io/translation_server.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/csv_reader.h"
#include "engine/io/durable_file.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

TEST(IoCsvReader, ReadsQuotedFieldsAndLineEndings) {
    std::vector<CsvReader::Row> rows;
    // The input mixes CRLF and LF row ends and starts with a byte order mark, which must not
    // become part of the first cell, or the header would no longer equal "keys". A CRLF inside
    // quotes comes back as a single \n, and a doubled quote as one.
    ASSERT_TRUE(CsvReader::parse("\xEF\xBB\xBFkeys,en\r\n"
                                 "A,\"one, two\"\r\n"
                                 "B,\"line 1\r\nline 2\"\n"
                                 "C,\"say \"\"hi\"\"\"\n"
                                 "D,\n"
                                 "E,\"\"\n",
                                 rows));
    const std::vector<CsvReader::Row> expected = {
        {"keys", "en"}, {"A", "one, two"}, {"B", "line 1\nline 2"},
        {"C", "say \"hi\""}, {"D", ""}, {"E", ""},
    };
    EXPECT_EQ(rows, expected);
    // Found by fuzzing: a CR before a CRLF inside quotes stayed, so writing and reading the
    // cell again changed it.
    ASSERT_TRUE(CsvReader::parse("A,\"x\r\r\ny\rz\"\n", rows));
    // Inside quotes a lone CR, a CRLF pair and a bare LF each become one \n: "\r\r\n" is a CR
    // followed by a CRLF, hence two line feeds between x and y.
    EXPECT_EQ(rows, (std::vector<CsvReader::Row>{{"A", "x\n\ny\nz"}}));
    // The last row counts even without a line end, and a trailing comma still opens an empty last
    // cell. The same vector is reused throughout, so these checks also show that parse() replaces
    // old rows instead of appending.
    ASSERT_TRUE(CsvReader::parse("a,b", rows));
    EXPECT_EQ(rows, (std::vector<CsvReader::Row>{{"a", "b"}}));
    ASSERT_TRUE(CsvReader::parse("a,", rows));
    EXPECT_EQ(rows, (std::vector<CsvReader::Row>{{"a", ""}}));

    std::string error;
    EXPECT_FALSE(CsvReader::parse("keys,en\nA,\"never closed\n\n", rows, &error));
    EXPECT_EQ(error, "line 2: a quoted field never ends");
    // A failed parse leaves no partial result, not even the header row that was read before the
    // error.
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(CsvReader::parse("keys,en\nA,\"x\"y\n", rows, &error));
    EXPECT_EQ(error, "line 2: text after a closing quote");
}

// GoogleTest builds a new fixture for each test, so every test here starts with its own server,
// separate from the one behind instance().
class IoTranslation : public ::testing::Test {
protected:
    TranslationServer server_;
};

TEST_F(IoTranslation, TranslatesWithFallbacks) {
    ASSERT_TRUE(server_.load_csv_text("\xEF\xBB\xBF"
                                      "keys,en,ru,pt\n"
                                      "HELLO,Hello,Привет,Olá\n"
                                      "LIST,\"apples, pears\",\"яблоки,\nгруши\",\n"
                                      "ONLY_EN,Only,,\n",
                                      "menu.csv"));
    EXPECT_EQ(server_.loaded_locales(), (std::vector<std::string>{"en", "ru", "pt"}));
    server_.set_locale("ru");
    EXPECT_EQ(server_.translate("HELLO"), "Привет");
    EXPECT_EQ(server_.translate("LIST"), "яблоки,\nгруши");
    // The en column does have "Only" for this key, yet ru does not borrow it: the fallback goes
    // from regional locale to language to key, not to another language.
    EXPECT_EQ(server_.translate("ONLY_EN"), "ONLY_EN") << "empty cell: the key itself";
    EXPECT_EQ(server_.translate("NO_SUCH_KEY"), "NO_SUCH_KEY");
    server_.set_locale("pt_BR");
    EXPECT_EQ(server_.translate("HELLO"), "Olá") << "a regional locale uses its language";
    server_.set_locale("ja");
    EXPECT_EQ(server_.translate("HELLO"), "HELLO") << "a locale without a column";
    server_.set_locale("en");
    EXPECT_EQ(server_.translate("LIST"), "apples, pears");

    // A later table adds keys and replaces those it repeats.
    ASSERT_TRUE(server_.load_csv_text("keys,en,ja\nHELLO,Hi,こんにちは\nNEW,New,\n", "more.csv"));
    // The locale is still en, so the replaced text shows at once without choosing the locale
    // again.
    EXPECT_EQ(server_.translate("HELLO"), "Hi");
    EXPECT_EQ(server_.translate("NEW"), "New");
    // A column for a locale not seen before is appended after en, ru and pt.
    EXPECT_EQ(server_.loaded_locales().back(), "ja");
}

TEST_F(IoTranslation, BadTablesAreWarnedAndAddNothing) {
    ASSERT_TRUE(server_.load_csv_text("keys,en\nKEEP,kept\n", "good.csv"));
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        const char* warning;
    };
    // Three of these tables try to overwrite KEEP, so the check for "kept" further down proves
    // that a refused table is dropped as a whole, including rows read before the fault was found.
    const std::vector<Case> cases = {
        {"unterminated quote", "keys,en\nKEEP,\"replaced\n", "never ends"},
        {"no keys header", "id,en\nKEEP,replaced\n", "\"keys\""},
        {"empty", "", "\"keys\""},
        {"not UTF-8", "keys,en\nKEEP,\xff\xfe\n", "UTF-8"},
    };
    for (const auto& c : cases) {
        // One capture per case, so that a warning must come from the table under test and not from
        // an earlier one.
        ScopedLogCapture log;
        EXPECT_FALSE(server_.load_csv_text(c.text, c.name)) << c.name;
        EXPECT_TRUE(log.has_warning(c.warning)) << c.name;
    }
    ScopedLogCapture log;
    EXPECT_FALSE(server_.load_csv_file(dir.file("missing.csv")));
    EXPECT_TRUE(log.has_warning("missing.csv"));
    server_.set_locale("en");
    EXPECT_EQ(server_.translate("KEEP"), "kept");

    // Odd rows are noted and the rest of the table is used.
    ASSERT_TRUE(server_.load_csv_text("keys,en,en\nA,a,b,c\nA,again\n,no key\n", "odd.csv"));
    EXPECT_TRUE(log.has_warning("appears twice"));
    EXPECT_TRUE(log.has_warning("beyond the header"));
    EXPECT_TRUE(log.has_warning("already given"));
    // Within one table the first value wins, for the repeated en column (a, not b) as for the
    // repeated key (a, not again). This is the opposite of a later table, whose values replace
    // earlier ones.
    EXPECT_EQ(server_.translate("A"), "a");
}

TEST_F(IoTranslation, LoadsEveryTableOfAFolder) {
    test::TempDir dir;
    ASSERT_EQ(DurableFile::write_atomic(dir.file("a_menu.csv"), "keys,en\nA,from a\nB,b\n"),
              FileError::OK);
    ASSERT_EQ(DurableFile::write_atomic(dir.file("b_hud.csv"), "keys,en\nA,from b\n"),
              FileError::OK);
    ASSERT_EQ(DurableFile::write_atomic(dir.file("c_bad.csv"), "nothing,en\n"), FileError::OK);
    ASSERT_EQ(DurableFile::write_atomic(dir.file("notes.txt"), "keys,en\nA,no\n"), FileError::OK);
    ScopedLogCapture log;
    // Only the two good tables count. notes.txt holds a valid table, so its extension is what
    // keeps it out, while c_bad.csv is tried, refused and warned about without stopping the
    // others.
    EXPECT_EQ(server_.load_csv_folder(dir.path()), 2);
    EXPECT_TRUE(log.has_warning("c_bad.csv"));
    server_.set_locale("en");
    // Both tables define A, so b_hud.csv has to be loaded after a_menu.csv for this value to win;
    // B, given only by the first, survives.
    EXPECT_EQ(server_.translate("A"), "from b");
    EXPECT_EQ(server_.translate("B"), "b");
    EXPECT_EQ(server_.load_csv_folder(dir.file("missing")), 0);
    EXPECT_TRUE(log.has_warning("missing"));
}

TEST_F(IoTranslation, LocaleChangesAreAnnounced) {
    int changes = 0;
    server_.locale_changed.connect([&] { ++changes; });
    server_.set_locale("de");
    server_.set_locale("de");
    server_.set_locale("fr");
    // Three calls but two changes: setting de a second time emits nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(server_.locale(), "fr");
}

TEST(IoTranslationLocale, SystemLocalesMapToTheGameLocales) {
    const std::vector<std::string> game = {"ru", "en", "de", "fr", "es", "zh",
                                           "pt", "ja", "pl", "it", "ko", "tr"};
    // The region after _ or - and the encoding after the dot are ignored when the game has only
    // the plain language. A language the game lacks, "C", an empty name and nonsense all give the
    // fallback passed last.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ru_RU.UTF-8", "ru"}, {"en_GB", "en"}, {"de-CH", "de"}, {"fr_CA", "fr"},
        {"es_MX", "es"},       {"zh_TW", "zh"}, {"pt_BR", "pt"}, {"ja_JP", "ja"},
        {"pl_PL", "pl"},       {"it_IT", "it"}, {"ko-KR", "ko"}, {"tr_TR", "tr"},
        {"nb_NO", "en"},       {"C", "en"},     {"", "en"},      {"garbage!", "en"},
    };
    for (const auto& [system, expected] : cases) {
        EXPECT_EQ(TranslationServer::pick_locale(system, game, "en"), expected) << system;
    }
    // An exact regional match beats the plain language, even though pt comes first in the list.
    EXPECT_EQ(TranslationServer::pick_locale("pt_BR", {"pt", "pt_BR"}, "en"), "pt_BR");
}

TEST(IoTranslationLocale, TheProgramServerTranslatesThroughTr) {
    // This server is shared by the whole program and outlives the test, so it is cleared before
    // and after to keep tables from leaking between tests.
    TranslationServer::instance().clear();
    ASSERT_TRUE(TranslationServer::instance().load_csv_text("keys,fr\nYES,oui\n", "t.csv"));
    TranslationServer::instance().set_locale("fr");
    EXPECT_EQ(tr("YES"), "oui");
    EXPECT_EQ(tr("NO"), "NO");
    TranslationServer::instance().clear();
}

}  // namespace
}  // namespace engine
