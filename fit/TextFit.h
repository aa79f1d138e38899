#pragma once

#include "files/FitSettings.h"
#include "operations/StringChecks.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringView>

#include <vector>

class TQMLangProjectDB;
class TQMFitSettings;

// Whether a translation fits where its native text fits, judged by the width both are drawn at in
// the interface font. QtGui measures (QFontMetricsF), so this needs a QGuiApplication; qmlang
// makes one on the offscreen platform. The widths depend on the font installed: the same font
// file gives the same widths on every machine (hinting is off, so the screen does not matter).

// The interface font: a family and a size in pixels.
struct TQMFitFont {
    QString Family; // empty: DefaultFitFamily()
    int PixelSize = 11;

    friend bool operator==(const TQMFitFont&, const TQMFitFont&) = default;
};

// The family the painting program draws its interface in, "Tahoma", when it is installed;
// otherwise the system's general font.
QString DefaultFitFamily();

// Whether widths can be measured: a QGuiApplication exists.
bool CanMeasureText();

// Makes a font file's family available to the measurement (qmlang --font-file); returns the
// family, or empty with Error when the file is not a font this program can read.
QString AddFitFontFile(const QString& FileName, QString& Error);

class TQMTextWidth {
public:
    // Needs a QGuiApplication (CanMeasureText).
    explicit TQMTextWidth(const TQMFitFont& Font);

    // The width in pixels of one line as the interface draws it: an accelerator "&x" is drawn as
    // "x" (underlined), "&&" as "&".
    qreal Width(QStringView Line) const;
    // The widths of Text's paragraphs: a stored text breaks at "\r" (and "\n"), the editor's
    // one-line form at "#PARA" with the spaces around it.
    std::vector<qreal> ParagraphWidths(QStringView Text) const;

    // The family actually used (the system may have put another in place of the one asked for).
    QString FamilyUsed() const;
    const TQMFitFont& Font() const { return FFont; }

private:
    TQMFitFont FFont;
    QFont FQFont;
    QFontMetricsF FMetrics;
};

// How a translation compares with its native text.
struct TQMFitMeasure {
    // The paragraph (0-based) whose ratio is the largest, and its widths.
    int Paragraph = 0;
    int Paragraphs = 1;
    qreal NativeWidth = 0;
    qreal Width = 0;
    // Width over NativeWidth for that paragraph; 0 when the native text has no width there.
    double Ratio = 0;
    // The widest paragraph of the translation.
    qreal MaxWidth = 0;
    bool OverRatio = false;    // past the limit's ratio
    bool OverMaxWidth = false; // past the limit's width in pixels
    bool IsOver() const { return OverRatio || OverMaxWidth; }
};

// Compares Translation with Native paragraph by paragraph: with as many paragraphs each, each
// with its own; otherwise each of the translation's with the widest of the native text's. Both
// texts stored (paragraph breaks as "\r") or both in the editor's form ("#PARA").
TQMFitMeasure MeasureFit(const TQMTextWidth& Measure, QStringView Native, QStringView Translation,
                         const TQMFitLimit& Limit);

// The line under the translation editor: "42 chars · 118 % of the original width"; without the
// percentage when the native text is empty. Chars counts the characters of Translation as given
// (a character outside the BMP as one).
QString FitCounterText(const TQMFitMeasure& Measure, QStringView Translation);

// The check `fit` for the project checker. The project, the measure and the settings must outlive
// it; the project's strings must not be added or removed (as for the checker). Do-not-translate
// strings are not checked.
class TQMFitProvider : public TQMCheckProvider {
public:
    TQMFitProvider(const TQMLangProjectDB& ProjectDB, const TQMTextWidth& Measure,
                   const TQMFitSettings* Settings = nullptr);
    QLatin1StringView CheckId() const override { return kCheckFit; }
    void Check(const TQMLangItem& Item, quint32 GlobalIndex, std::vector<TQMCheckFinding>& Found) const override;

    // Other settings (the ignore file was read again); the checker must then check again
    // (TQMProjectChecker::SetProviders or SetIgnores).
    void SetSettings(const TQMFitSettings* Settings);
    // Quiet (no findings) while the project sets no limits of its own. At the default ratio a
    // German translation of real interface texts is "too wide" in about one string of three, most
    // of them sentences where text wraps: the editor speaks once a project says where room is
    // short, while `qmlang check --checks fit` asks for the default explicitly.
    void SetQuietUnlessSet(bool Quiet) { FQuietUnlessSet = Quiet; }
    bool Speaks() const { return !FQuietUnlessSet || FSet; }
    // The limits of the string with global index GlobalIndex.
    TQMFitLimit LimitOf(quint32 GlobalIndex) const;

private:
    const TQMLangProjectDB& FProjectDB;
    const TQMTextWidth& FMeasure;
    std::vector<quint32> FGroupStart;
    std::vector<TQMFitLimit> FLimits; // by group
    bool FSet = false;                // the project sets a ratio or a group's limits
    bool FQuietUnlessSet = false;
};

// The one-line message of a finding.
QString FitMessage(const TQMFitMeasure& Measure, const TQMFitLimit& Limit);
