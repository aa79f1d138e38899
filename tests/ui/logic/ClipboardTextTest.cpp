#include "ui/main/ClipboardText.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

#include "tests/support/Printers.h"

using namespace Qt::StringLiterals;

namespace {

TEST(ClipboardTextTest, PlainTextIsPastedAsItIs) {
    const QString texts[] = {
        u"Zeile eins\r\nZeile zwei"_s, // line ends are the paragraph conversion's business
        u"Eins\rZwei"_s, u"100% & \"mehr\""_s,
        QString(), // an empty text is still a text: it empties the translation
    };
    for (const QString& text : texts) {
        QMimeData data;
        data.setText(text);
        EXPECT_EQ(PastedText(&data), text) << text.toStdString();
    }
}

TEST(ClipboardTextTest, NoPlainTextMeansNothingToPaste) {
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(PastedText(&picture), std::nullopt);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(u"/tmp/project.qlp"_s)});
    ASSERT_TRUE(files.hasText()); // Qt would spell the file list out as text
    EXPECT_EQ(PastedText(&files), std::nullopt);

    QMimeData html;
    html.setHtml(u"<b>fett</b>"_s);
    EXPECT_EQ(PastedText(&html), std::nullopt);

    EXPECT_EQ(PastedText(nullptr), std::nullopt);
}

TEST(ClipboardTextTest, ZeroCharactersAreDropped) {
    QMimeData data;
    data.setText(u"ab"_s + QChar(u'\0') + u"cd"_s + QChar(u'\0'));
    EXPECT_EQ(PastedText(&data), u"abcd"_s);
}

} // namespace
