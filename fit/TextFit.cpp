/*
 * Measures how wide a translation draws next to its native text in one fixed font, and turns
 * strings past their group's limits into check warnings. Drawn removes accelerator ampersands and
 * Paragraphs splits a text at line breaks or the paragraph token; TQMTextWidth measures each piece
 * with QFontMetricsF. MeasureFit pairs the paragraphs, works out the ratios and picks the one
 * paragraph to report, which FitCounterText and FitMessage put into words. TQMFitProvider finds a
 * string's group limit from the group start offsets it builds once, and SetSettings refreshes the
 * limits.
 */
#include "fit/TextFit.h"

#include "files/FitSettings.h"
#include "model/LangProjectDB.h"
#include "model/ParagraphText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// The text as drawn: an accelerator is an underline, not a character. "&x" draws "x", "&&" one
// "&", and "& " or a last "&" the sign itself, as the accelerator checks read them.
QString Drawn(QStringView Line) {
    QString drawn;
    drawn.reserve(Line.size());
    for (qsizetype i = 0; i < Line.size(); ++i) {
        // "&x" skips the ampersand and keeps x, "&&" keeps only the second sign, and "& " or a
        // last "&" keep the sign: "&File && &Edit" draws "File & Edit".
        if (Line[i] == u'&' && i + 1 < Line.size() && !Line[i + 1].isSpace())
            ++i;
        drawn += Line[i];
    }
    return drawn;
}

// The paragraphs of a stored text or of the editor's one-line form.
std::vector<QStringView> Paragraphs(QStringView Text) {
    std::vector<QStringView> paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // Each "\r" and each "\n" ends a paragraph, so "a\r\nb" gives three paragraphs, the middle
        // one empty with width 0.
        if (Text[i] == u'\r' || Text[i] == u'\n') {
            paragraphs.push_back(Text.sliced(start, i - start));
            start = i + 1;
        } else if (Text[i] == u'#' && IsParagraphTokenAt(Text, i)) {
            // " #PARA " takes one space on each side with it.
            const qsizetype end = i > start && Text[i - 1] == u' ' ? i - 1 : i;
            paragraphs.push_back(Text.sliced(start, end - start));
            i += kParagraphToken.size();
            if (i < Text.size() && Text[i] == u' ')
                ++i;
            start = i;
            // The loop's ++i follows, so scanning goes on exactly at start, past the token and at
            // most one space after it.
            --i;
        }
    }
    // The text after the last break is always kept, so even an empty Text has one paragraph;
    // MeasureFit's max_element relies on this.
    paragraphs.push_back(Text.sliced(start));
    return paragraphs;
}

int Percent(double Ratio) {
    // Ratios are shown and compared in whole percent: 1.304 becomes 130.
    return int(std::lround(Ratio * 100));
}

int Pixels(qreal Width) {
    // The small margin keeps floating error from adding a pixel: 40.0000001 shows as 40, 40.2 as
    // 41.
    return int(std::ceil(Width - 1e-6));
}

} // namespace

QString DefaultFitFamily() {
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        return QStringLiteral("Tahoma");
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

bool CanMeasureText() {
    // False both without any application object and with a plain QCoreApplication, since measuring
    // needs QtGui.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString AddFitFontFile(const QString& FileName, QString& Error) {
    const int id = QFontDatabase::addApplicationFont(FileName);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    // A file that loads but declares no family is refused the same way as one that fails to load;
    // only the first family is returned.
    if (families.isEmpty()) {
        Error = QStringLiteral("\"%1\" is not a font file that can be read").arg(FileName);
        return {};
    }
    return families.front();
}

static QFont MakeFont(const TQMFitFont& Font) {
    QFont font(Font.Family.isEmpty() ? DefaultFitFamily() : Font.Family);
    // A zero or negative size is raised to 1 so the font can still be measured.
    font.setPixelSize(std::max(1, Font.PixelSize));
    // Design widths, the same on every screen: hinting would round each glyph to the screen's
    // pixels and make the result depend on the machine's settings.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// FMetrics is built from FQFont, which works only because FQFont is declared before it.
TQMTextWidth::TQMTextWidth(const TQMFitFont& Font) : FFont(Font), FQFont(MakeFont(Font)), FMetrics(FQFont) {}

qreal TQMTextWidth::Width(QStringView Line) const {
    return FMetrics.horizontalAdvance(Drawn(Line));
}

std::vector<qreal> TQMTextWidth::ParagraphWidths(QStringView Text) const {
    std::vector<qreal> widths;
    for (const QStringView paragraph : Paragraphs(Text))
        widths.push_back(Width(paragraph));
    return widths;
}

QString TQMTextWidth::FamilyUsed() const {
    return QFontInfo(FQFont).family();
}

TQMFitMeasure MeasureFit(const TQMTextWidth& Measure, QStringView Native, QStringView Translation,
                         const TQMFitLimit& Limit) {
    TQMFitMeasure result;
    const std::vector<qreal> native = Measure.ParagraphWidths(Native);
    const std::vector<qreal> translated = Measure.ParagraphWidths(Translation);
    const qreal widestNative = *std::max_element(native.begin(), native.end());
    const bool paired = native.size() == translated.size();
    // Slack counts in font sizes: a slack of 2 at 11 px lets a translation run 22 px wider before
    // its ratio counts as over.
    const qreal slack = Limit.Slack * std::max(1, Measure.Font().PixelSize);
    result.Paragraphs = int(translated.size());
    bool first = true;
    for (std::size_t i = 0; i < translated.size(); ++i) {
        // With unequal paragraph counts, each translated paragraph is compared against the widest
        // native one.
        const qreal against = paired ? native[i] : widestNative;
        // A native width of 0 gives ratio 0, which is never over the ratio limit; the pixel limit
        // still applies.
        const double ratio = against > 0 ? translated[i] / against : 0;
        result.MaxWidth = std::max(result.MaxWidth, translated[i]);
        // A MaxWidth of 0 or less turns the pixel limit off.
        if (Limit.MaxWidth > 0 && translated[i] > Limit.MaxWidth)
            result.OverMaxWidth = true;
        // Compared in whole percent, as the counter shows it: 130 % is within a ratio of 1.3.
        const bool over = ratio > 0 && Percent(ratio) > Percent(Limit.Ratio) && translated[i] - against > slack;
        // The paragraph shown is the one past the limit with the largest ratio; while none is
        // past it, the one with the largest ratio.
        if (first || (over && !result.OverRatio) || (over == result.OverRatio && ratio > result.Ratio)) {
            // The first paragraph is always taken, then replaced only by a paragraph that is over
            // when the kept one is not, or by a larger ratio with the same verdict: 1.5 over, then
            // 1.8 held back by slack, keeps the first.
            result.Paragraph = int(i);
            result.NativeWidth = against;
            result.Width = translated[i];
            result.Ratio = ratio;
            result.OverRatio = over;
            first = false;
        }
    }
    return result;
}

QString FitCounterText(const TQMFitMeasure& Measure, QStringView Translation) {
    qsizetype chars = 0;
    for (qsizetype i = 0; i < Translation.size(); ++i) {
        // A low surrogate right after a high one is not counted, so a character outside the BMP
        // counts once.
        if (!(Translation[i].isLowSurrogate() && i > 0 && Translation[i - 1].isHighSurrogate()))
            ++chars;
    }
    QString text = chars == 1 ? QStringLiteral("1 char") : QStringLiteral("%1 chars").arg(chars);
    // A ratio of 0 means the native text has no width, and the percentage is left off.
    if (Measure.Ratio > 0)
        text += QStringLiteral(" \u00B7 %1 % of the original width").arg(Percent(Measure.Ratio));
    return text;
}

QString FitMessage(const TQMFitMeasure& Measure, const TQMFitLimit& Limit) {
    QStringList parts;
    if (Measure.OverRatio) {
        // The paragraph is named, 1-based, only when the translation has more than one.
        parts << QStringLiteral("%1%2 % of the native text's width, %3 % allowed (%4 px against %5 px)")
                     .arg(Measure.Paragraphs > 1 ? QStringLiteral("paragraph %1: ").arg(Measure.Paragraph + 1)
                                                 : QString())
                     .arg(Percent(Measure.Ratio))
                     .arg(Percent(Limit.Ratio))
                     .arg(Pixels(Measure.Width))
                     .arg(Pixels(Measure.NativeWidth));
    }
    if (Measure.OverMaxWidth)
        parts << QStringLiteral("%1 px wide, the group allows %2 px").arg(Pixels(Measure.MaxWidth)).arg(Limit.MaxWidth);
    // Empty when neither limit is passed.
    return parts.join(QStringLiteral("; "));
}

TQMFitProvider::TQMFitProvider(const TQMLangProjectDB& ProjectDB, const TQMTextWidth& Measure,
                               const TQMFitSettings* Settings)
    : FProjectDB(ProjectDB), FMeasure(Measure) {
    quint32 start = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        // FGroupStart[g] is the global index of group g's first string: groups of 3, 0 and 2
        // strings give 0, 3, 3.
        FGroupStart.push_back(start);
        start += quint32(ProjectDB.GetValue(quint32(g))->Items.size());
    }
    SetSettings(Settings);
}

void TQMFitProvider::SetSettings(const TQMFitSettings* Settings) {
    // Without settings, each group gets the default limit and FSet stays false.
    FSet = Settings != nullptr && !Settings->IsEmpty();
    FLimits.clear();
    for (int g = 0; g < FProjectDB.GroupCount(); ++g)
        FLimits.push_back(Settings != nullptr ? Settings->LimitFor(FProjectDB.GetValue(quint32(g))->GroupName)
                                              : TQMFitLimit{});
}

TQMFitLimit TQMFitProvider::LimitOf(quint32 GlobalIndex) const {
    // An index at or past the project's value count gets the default limit.
    if (GlobalIndex >= quint32(FProjectDB.ValueCount()))
        return {};
    // The group is the one before the first start greater than the index: with starts 0, 3, 3,
    // index 3 lands in group 2, past the empty group 1.
    const auto after = std::upper_bound(FGroupStart.begin(), FGroupStart.end(), GlobalIndex);
    if (after == FGroupStart.begin())
        return {};
    return FLimits[std::size_t(after - FGroupStart.begin() - 1)];
}

void TQMFitProvider::Check(const TQMLangItem& Item, quint32 GlobalIndex, std::vector<TQMCheckFinding>& Found) const {
    // Do-not-translate strings are skipped, and so is every string while quiet with no limits set.
    if (Item.Flags.testFlag(lfDontTranslate) || (FQuietUnlessSet && !FSet))
        return;
    const TQMFitLimit limit = LimitOf(GlobalIndex);
    const TQMFitMeasure measure = MeasureFit(FMeasure, Item.OValue, Item.TValue, limit);
    // At most one warning per string, covering both limits in one message.
    if (measure.IsOver())
        Found.push_back({kCheckFit, TQMCheckSeverity::Warning, GlobalIndex, FitMessage(measure, limit)});
}
