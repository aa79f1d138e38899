/*
 * Checks HighlightKeywords, which puts the tokens #PARA in any letter case, &, % and the double
 * quote in bold in a QTextEdit. The fixture calls it from the editor's textChanged signal and
 * counts the signals, so a test can tell a text change from a pure formatting step. StyleMask
 * turns the formatting into a string with one character per position, so each expected result is
 * written as a mask under its text. IsHighlightingKeywords reports a per-editor guard that the
 * tests expect to be clear whenever no call is running.
 */
#include "ui/main/KeywordHighlighter.h"

#include "ui/main/EditorText.h"

#include <QSignalBlocker>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

using namespace Qt::StringLiterals;

namespace {

// One character per document position: 'B' bold alone, '.' regular, '?' any other style, and
// the paragraph end as a line feed.
QString StyleMask(const QTextEdit& Edit) {
    QString mask;
    for (QTextBlock block = Edit.document()->begin(); block.isValid(); block = block.next()) {
        // A separator before every block but the first matches the line feeds of toPlainText, so
        // mask and text line up position for position.
        if (block != Edit.document()->begin())
            mask += u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            const bool noStyle = !f.fontItalic() && !f.fontUnderline() && !f.fontStrikeOut();
            // Italic, underline or strike-out wins over the weight: a bold underlined letter still
            // gives '?', and so does any weight other than Bold and Normal.
            const QChar c = !noStyle                          ? u'?'
                            : f.fontWeight() == QFont::Bold   ? u'B'
                            : f.fontWeight() == QFont::Normal ? u'.'
                                                              : u'?';
            // The fragment length counts UTF-16 code units, the same units as document positions.
            mask += QString(fragment.length(), c);
        }
    }
    return mask;
}

// An editor wired as the main window wires its two: every change of the text highlights.
class KeywordHighlighterTest : public ::testing::Test {
protected:
    KeywordHighlighterTest() {
        Edit.setAcceptRichText(false);
        // Runs on every textChanged. Enabled is read at each call, so a test can switch
        // highlighting on or off between edits.
        QObject::connect(&Edit, &QTextEdit::textChanged, [this] {
            ++Changes;
            HighlightKeywords(Edit, Enabled);
        });
    }

    void Type(const QString& Text) { QTest::keyClicks(&Edit, Text); }
    void PlaceCaret(int Position) {
        QTextCursor caret = Edit.textCursor();
        caret.setPosition(Position);
        Edit.setTextCursor(caret);
    }
    // Takes every bold away behind the highlighting's back.
    void MakeAllRegular() {
        // Blocks textChanged so that this reformatting does not reach the fixture's handler, which
        // would put the bold straight back.
        const QSignalBlocker quiet(&Edit);
        QTextCursor all(Edit.document());
        all.select(QTextCursor::Document);
        QTextCharFormat regular;
        regular.setFontWeight(QFont::Normal);
        all.mergeCharFormat(regular);
    }

    QTextEdit Edit;
    bool Enabled = true;
    int Changes = 0;
};

struct TQMMaskCase {
    QString Text;
    QString Mask;
};

TEST_F(KeywordHighlighterTest, TextSetByTheProgramHasExactlyItsTokensBold) {
    const TQMMaskCase cases[] = {
        {u""_s, u""_s},
        {u"plain words"_s, u"..........."_s},
        {u"one#PARAtwo"_s, u"...BBBBB..."_s},
        {u"one #para two"_s, u"....BBBBB...."_s},
        {u"#PaRa"_s, u"BBBBB"_s},
        {u"#PAR and PARA"_s, u"............."_s},
        {u"##PARA"_s, u".BBBBB"_s},
        {u"#PARA#PARA"_s, u"BBBBBBBBBB"_s},
        {u"100% \"x\" & y"_s, u"...B.B.B.B.."_s},
        {u"line\n&more"_s, u"....\nB...."_s},
    };
    for (const TQMMaskCase& c : cases) {
        Edit.setPlainText(c.Text);
        EXPECT_EQ(StyleMask(Edit), c.Mask) << c.Text.toStdString();
        // Loading a text leaves no formatting step that Undo could take back.
        EXPECT_FALSE(Edit.document()->isUndoAvailable()) << c.Text.toStdString();
        // The guard must be released again after each load.
        EXPECT_FALSE(IsHighlightingKeywords(Edit));
    }
}

TEST_F(KeywordHighlighterTest, TypingAfterATokenGoesOnInRegularType) {
    // Seven keystrokes, each one a text change. Tokens typed mid-text come out bold and the
    // letters after them regular.
    Type(u"a&b%c\"d"_s);
    EXPECT_EQ(Edit.toPlainText(), u"a&b%c\"d"_s);
    EXPECT_EQ(StyleMask(Edit), u".B.B.B."_s);
    // The bolding is no change of the text: one change event per keystroke.
    EXPECT_EQ(Changes, 7);
}

TEST_F(KeywordHighlighterTest, TypedMarkerTurnsBoldWithItsLastLetter) {
    Type(u"x#par"_s);
    // "#par" is not yet a token, so nothing is bold. The 'a' typed next completes "#para" at
    // positions 1 to 5.
    EXPECT_EQ(StyleMask(Edit), u"....."_s);
    Type(u"a y"_s);
    EXPECT_EQ(StyleMask(Edit), u".BBBBB.."_s);
}

TEST_F(KeywordHighlighterTest, DeletingALetterOfABoldMarkerLeavesTheRestBold) {
    Edit.setPlainText(u"a #PARA b"_s);
    // Position 7 lies just after the final 'A' of "#PARA", which spans positions 2 to 6.
    PlaceCaret(7);
    QTest::keyClick(&Edit, Qt::Key_Backspace);
    EXPECT_EQ(Edit.toPlainText(), u"a #PAR b"_s);
    // The remaining "#PAR" is no token but stays bold: highlighting after an edit does not take
    // bold away.
    EXPECT_EQ(StyleMask(Edit), u"..BBBB.."_s);
}

TEST_F(KeywordHighlighterTest, CaretStaysWhereTheChangeLeftIt) {
    Edit.setPlainText(u"abc def"_s);
    PlaceCaret(3);
    Type(u"&"_s);
    // The caret that stood at 3 ends at 4, after the typed '&', and the formatting leaves no
    // selection behind.
    EXPECT_EQ(Edit.textCursor().position(), 4);
    EXPECT_FALSE(Edit.textCursor().hasSelection());
    EXPECT_EQ(StyleMask(Edit), u"...B...."_s);
}

TEST_F(KeywordHighlighterTest, SelectionAndItsBoldTokensSurviveHighlighting) {
    Edit.setPlainText(u"say \"hi\" & bye"_s);
    MakeAllRegular();
    // Selected from right to left over the quoted word and the ampersand.
    QTextCursor selection = Edit.textCursor();
    selection.setPosition(10);
    selection.setPosition(4, QTextCursor::KeepAnchor);
    Edit.setTextCursor(selection);

    HighlightKeywords(Edit, true);

    EXPECT_EQ(Edit.textCursor().anchor(), 10);
    EXPECT_EQ(Edit.textCursor().position(), 4);
    // The quotes at 4 and 7 and the ampersand at 9 are bold again, while the selection is left as
    // the user made it.
    EXPECT_EQ(StyleMask(Edit), u"....B..B.B...."_s);
}

TEST_F(KeywordHighlighterTest, SwitchedOffAddsNoBoldAndRemovesNone) {
    Enabled = false;
    Edit.setPlainText(u"a&b"_s);
    EXPECT_EQ(StyleMask(Edit), u"..."_s);

    Enabled = true;
    Edit.setPlainText(u"a&b"_s);
    Enabled = false;
    Edit.moveCursor(QTextCursor::End);
    Type(u"%c"_s);
    // The bold '&' from the enabled load stays, while the '%' typed with highlighting switched off
    // comes out regular.
    EXPECT_EQ(StyleMask(Edit), u".B..."_s);
    EXPECT_FALSE(IsHighlightingKeywords(Edit));
}

TEST_F(KeywordHighlighterTest, UndoAndRedoWalkThroughTheBold) {
    Type(u"x&y"_s);
    // Bounded at 20 so the loop ends even if undo stayed available; three keystrokes need far
    // fewer.
    for (int i = 0; i < 20 && Edit.document()->isUndoAvailable(); ++i)
        Edit.undo();
    EXPECT_EQ(Edit.toPlainText(), QString());
    EXPECT_FALSE(Edit.document()->isUndoAvailable());
    for (int i = 0; i < 20 && Edit.document()->isRedoAvailable(); ++i)
        Edit.redo();
    EXPECT_EQ(Edit.toPlainText(), u"x&y"_s);
    EXPECT_EQ(StyleMask(Edit), u".B."_s);

    // Typing after an Undo is a new edit again and is highlighted.
    Edit.undo();
    Edit.moveCursor(QTextCursor::End);
    Type(u"%"_s);
    // The new keystroke clears the redo stack, as any new edit does.
    EXPECT_FALSE(Edit.document()->isRedoAvailable());
    EXPECT_EQ(StyleMask(Edit).back(), u'B') << Edit.toPlainText().toStdString();
}

TEST_F(KeywordHighlighterTest, EachEditorHasItsOwnGuard) {
    QTextEdit other;
    other.setPlainText(u"50%"_s);
    ASSERT_EQ(StyleMask(other), u"..."_s);

    bool sawGuard = false;
    // contentsChanged fires during Edit's own formatting, while its guard is set. The handler uses
    // that moment to call back into both editors.
    QObject::connect(Edit.document(), &QTextDocument::contentsChanged, [&] {
        if (!IsHighlightingKeywords(Edit))
            return;
        sawGuard = true;
        // The formatting of one editor changes its document; a call back for the same editor
        // returns at once, a call for the other editor does its work.
        HighlightKeywords(Edit, true);
        HighlightKeywords(other, true);
    });
    Edit.setPlainText(u"a&b"_s);

    EXPECT_TRUE(sawGuard);
    EXPECT_EQ(StyleMask(Edit), u".B."_s);
    // The other editor was formatted from inside Edit's call: in its "50%", the '%' at position 2
    // is now bold.
    EXPECT_EQ(StyleMask(other), u"..B"_s);
    EXPECT_FALSE(IsHighlightingKeywords(Edit));
    EXPECT_FALSE(IsHighlightingKeywords(other));
}

TEST_F(KeywordHighlighterTest, TextSetAfterABoldTokenComesOutRegular) {
    Edit.setPlainText(u"a&"_s);
    Edit.moveCursor(QTextCursor::End);
    // The caret behind the bold token, once alone and once with the token selected.
    QTextCursor selection = Edit.textCursor();
    selection.setPosition(1, QTextCursor::KeepAnchor);
    // The first pass uses a plain caret after the '&'; the second uses a selection over the '&'
    // from position 1.
    for (const QTextCursor& caret : {Edit.textCursor(), selection}) {
        Edit.setPlainText(u"a&"_s);
        Edit.setTextCursor(caret);
        const int changesBefore = Changes;
        SetEditorText(Edit, u"plain, \"quoted\""_s);
        // The new text does not take on the bold of the character before the caret; only its own
        // quotes, at 7 and 14, are bold.
        EXPECT_EQ(StyleMask(Edit), u".......B......B"_s);
        // SetEditorText causes exactly one text change.
        EXPECT_EQ(Changes, changesBefore + 1);
    }

    Edit.setPlainText(u"a&"_s);
    Edit.moveCursor(QTextCursor::End);
    SetEditorText(Edit, QString());
    Type(u"typed"_s);
    // After the editor is emptied, typed letters do not pick up the bold of the removed '&'.
    EXPECT_EQ(StyleMask(Edit), u"....."_s);
}

} // namespace
