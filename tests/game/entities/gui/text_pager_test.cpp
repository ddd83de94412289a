#include "game/entities/gui/text_pager/text_pager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/translation_server.h"
#include "engine/render/bitmap_font.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/dialog_system/text_with_portrait.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;

// A rich-text label in the game's font (8 px per Latin or Cyrillic character, 16 px per CJK or
// Hangul character, 16 px lines at scale 1).
std::unique_ptr<engine::RichTextLabel> make_label(float width, float height) {
    auto label = std::make_unique<engine::RichTextLabel>();
    label->set_size({width, height});
    return label;
}

std::u32string decode(const std::string& text) {
    std::u32string out;
    size_t pos = 0;
    while (pos < text.size()) out.push_back(engine::utf8_next(text, pos));
    return out;
}

TEST(TextPager, BreaksWordsAtTheBudgetAndNarrowsAgainstAnOrphanedLastLine) {
    // Budget 80 px: "aaaa bbbb" (72 px) would leave "cc" (16 px) under a third of the line.
    auto label = make_label(82, 64);
    EXPECT_EQ(TextPager::split_into_lines("aaaa bbbb cc", *label, 80), (Lines{"aaaa bbbb", "cc"}));
    EXPECT_EQ(TextPager::split_balanced("aaaa bbbb cc", *label, 80), (Lines{"aaaa", "bbbb cc"}));
    // A last line wide enough stays as it is.
    EXPECT_EQ(TextPager::split_balanced("aaaa bbbb cccc", *label, 80), (Lines{"aaaa bbbb", "cccc"}));
    // When every narrower width needs more lines, the first break stays.
    EXPECT_EQ(TextPager::split_balanced("aaaaaaaaa bbbbbbbbb c", *label, 80), (Lines{"aaaaaaaaa", "bbbbbbbbb", "c"}));
}

TEST(TextPager, ParagraphBreaksForceLinesAndLeaveEmptyLinesBetweenTwoBreaks) {
    auto label = make_label(202, 64);
    EXPECT_EQ(TextPager::split_into_lines("one[br]two[br][br]three  ", *label, 200),
              (Lines{"one", "two", "", "three"}));
}

TEST(TextPager, TitlesStayWithTheNextWord) {
    auto label = make_label(200, 64);
    struct Case {
        const char* text;
        double budget;
        Lines lines;
    };
    const Case cases[] = {
        // "Hello Mr." fits the 72 px line, but the title goes down with its name.
        {"Hello Mr. Blue", 72, {"Hello", "Mr. Blue"}},
        {"Привет дядя Ваня", 96, {"Привет", "дядя Ваня"}},
        {"Hola Señor Azul", 80, {"Hola", "Señor Azul"}},
        // "mr.," is no title: the words part as any others.
        {"Hello Mr., Blue", 80, {"Hello Mr.,", "Blue"}},
        // A pair wider than the line is not glued.
        {"Mr. Blueblueblue", 100, {"Mr.", "Blueblueblue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextPager::split_into_lines(c.text, *label, c.budget), c.lines);
    }
    EXPECT_TRUE(TextPager::is_title("[color=red]MR.[/color]"));
    EXPECT_FALSE(TextPager::is_title("mr.,"));
}

TEST(TextPager, TextWithoutSpacesBreaksBetweenCharactersAndKeepsPunctuationOffLineStarts) {
    auto label = make_label(200, 64);
    // 16 px per character and a 64 px budget: four characters a line.
    EXPECT_EQ(TextPager::split_into_lines("あいうえおかきく", *label, 64), (Lines{"あいうえ", "おかきく"}));
    // "。" would begin the second line: the character before it moves down with it.
    EXPECT_EQ(TextPager::split_into_lines("あいうえ。かきく", *label, 64), (Lines{"あいう", "え。かき", "く"}));
    // Two marks in a row: the cut moves back over both, never more than twice.
    EXPECT_EQ(TextPager::split_into_lines("あいう。」かきく", *label, 64), (Lines{"あい", "う。」か", "きく"}));
    EXPECT_EQ(TextPager::shift_off_hanging_punctuation(U"あ。。。い", 3), 1u);
    // A word wider than the line breaks between characters too.
    EXPECT_EQ(TextPager::split_into_lines("abcdefghij", *label, 32), (Lines{"abcd", "efgh", "ij"}));
}

TEST(TextPager, InlineImagesCountTheirWrittenWidthAndKeepTheirMarkup) {
    auto label = make_label(200, 64);
    const std::string icon = "[img=12]sprites/ui/icons/keyboard/some_very_long_path_name_icon[/img]";
    EXPECT_EQ(TextPager::text_width("ab " + icon, *label), 8 * 3 + 12);
    EXPECT_EQ(TextPager::strip_bbcode("a[color=red]b[/color] " + icon + "c"), "ab c");
    // "abcd " is 40 px; the icon needs 12 more: 52 fits, 51 does not.
    EXPECT_EQ(TextPager::split_into_lines("abcd " + icon, *label, 52), (Lines{"abcd " + icon}));
    EXPECT_EQ(TextPager::split_into_lines("abcd " + icon, *label, 51), (Lines{"abcd", icon}));
    // An image without digits or without its closing tag is plain markup or text.
    EXPECT_EQ(TextPager::strip_bbcode("[img=]x[/img]"), "x");
    EXPECT_EQ(TextPager::strip_bbcode("[img=4]x"), "x");
}

TEST(TextPager, PagesHoldTheLinesThatFitTheLabelsHeight) {
    struct Case {
        float height;
        int per_page;
    };
    // Lines are 16 px high.
    for (const Case c : {Case{56, 3}, Case{10, 1}, Case{32, 2}}) {
        SCOPED_TRACE(c.height);
        auto label = make_label(100, c.height);
        EXPECT_EQ(TextPager::lines_per_page("some text", *label), c.per_page);
    }
    EXPECT_EQ(TextPager::group_into_pages({"a", "b", "c", "d", "e"}, 2), (Lines{"a\nb", "c\nd", "e"}));
    EXPECT_EQ(TextPager::group_into_pages({}, 2), (Lines{""}));
}

TEST(TextPager, SplitRestoresTheLabelAndFallsBackToOnePage) {
    auto label = make_label(82, 40);
    label->set_text("shown before");
    label->set_autowrap_mode(engine::AutowrapMode::WORD);
    EXPECT_EQ(TextPager::split("aaaa bbbb cc dddd eeee ffff", label.get()), (Lines{"aaaa bbbb\ncc dddd", "eeee ffff"}));
    EXPECT_EQ(label->text(), "shown before");
    EXPECT_EQ(label->autowrap_mode(), engine::AutowrapMode::WORD);
    EXPECT_EQ(TextPager::split("", label.get()), (Lines{""}));

    const std::string text = "left as it is";
    EXPECT_EQ(TextPager::split(text, nullptr), (Lines{text}));
    auto flat = make_label(100, 1);
    EXPECT_EQ(TextPager::split(text, flat.get()), (Lines{text}));
    auto fontless = make_label(100, 50);
    fontless->set_font(nullptr);
    EXPECT_EQ(TextPager::split(text, fontless.get()), (Lines{text}));
}

// Real texts of five languages against the dialog window's own label in that language's font:
// every line fits, the text is kept whole in order (only the spaces where lines break go), and
// a hanging mark begins a line only where a space stands before it.
TEST(TextPager, RealTextsOfFiveLanguagesFitTheirLines) {
    struct Case {
        const char* language;
        std::string text;
    };
    const Case cases[] = {
        {"ru", "Здравствуй, Толвин! Дядя Ваня просил передать: мастерская на окраине закрыта, а ключ у мистера "
               "Грея. Поторопись, пока не стемнело!"},
        {"en", "Hello, Tolvin! Uncle Bram asked me to tell you: the workshop on the outskirts is closed, and "
               "Mr. Grey has the key. Hurry before it gets dark!"},
        {"ja", "こんにちは、トルヴィン！ブラムおじさんからの伝言です。郊外の工房は閉まっていて、鍵はグレイさんが持っています。"
               "暗くなる前に急いで！"},
        {"zh", "你好，托尔文！布拉姆叔叔让我告诉你：郊区的工坊关门了，钥匙在格雷先生那里。天黑之前快点去吧！"},
        {"ko", "안녕, 톨빈! 브람 아저씨가 전해 달래: 외곽의 작업장은 문을 닫았고, 열쇠는 그레이 씨가 가지고 있어. "
               "어두워지기 전에 서둘러!"},
    };
    engine::TranslationServer& translations = engine::TranslationServer::instance();
    const std::string locale = translations.locale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        translations.set_locale(c.language);
        DialogSystemTextWithPortrait window;
        engine::RichTextLabel* label = window.text_label;
        const double budget = label->size().x - TextPager::WIDTH_SAFETY;
        const int per_page = TextPager::lines_per_page(c.text, *label);
        const std::vector<std::string> pages = TextPager::split(c.text, label);
        ASSERT_GE(pages.size(), 2u);
        std::string joined;
        for (const std::string& page : pages) {
            size_t lines = 0;
            size_t start = 0;
            while (start <= page.size()) {
                const size_t end = std::min(page.find('\n', start), page.size());
                const std::string line = page.substr(start, end - start);
                ++lines;
                EXPECT_LE(TextPager::text_width(line, *label), budget) << line;
                const std::u32string chars = decode(line);
                ASSERT_FALSE(chars.empty());
                const bool after_space = !joined.empty() && joined.back() == ' ';
                if (!after_space && !joined.empty()) {
                    EXPECT_EQ(TextPager::HANGING_PUNCTUATION.find(chars[0]), std::u32string_view::npos) << line;
                }
                joined += line;
                if (c.text.compare(joined.size(), 1, " ") == 0) joined += ' ';
                start = end + 1;
            }
            EXPECT_LE(lines, size_t(per_page));
        }
        EXPECT_EQ(joined, c.text);
    }
    translations.set_locale(locale);
}

}  // namespace
}  // namespace game
