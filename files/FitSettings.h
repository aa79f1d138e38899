#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QJsonValue;

// How much wider than its native text a translation may be drawn before the check `fit` speaks,
// for the whole project and for single groups (a tool bar has less room than a dialog's text). It
// is kept in the project's ignore file (NAME.qlp.checks.json) under the key "Fit":
//
//   "Fit": {"Ratio": 1.3, "Groups": [{"Group": "Tool Options", "Ratio": 1.15, "MaxWidth": 180}]}
//
// "Ratio" is the translation's width over the native text's (1.3: 30 % wider at most), from 1 to
// 10; "MaxWidth" a width in pixels that no paragraph of the group's translations may pass, from 1
// to 100000. Each may be left out (the group then takes the project's ratio, the project 1.3), and
// no other key is accepted.

inline constexpr double kDefaultFitRatio = 1.3;
// Past the ratio, a translation is too wide only when it is also wider than its native text by
// more than this many ems of the interface font (1.5 em: 16.5 px at 11 px). A short word's ratio
// swings with a letter ("File" and "Datei" are 160 %, 9 px apart) while a button's padding
// takes those pixels.
inline constexpr double kDefaultFitSlack = 1.5;

struct TQMFitGroupSetting {
    QString Group;    // the group's name, matched without regard to case
    double Ratio = 0; // 0: the project's
    int MaxWidth = 0; // 0: none

    friend bool operator==(const TQMFitGroupSetting&, const TQMFitGroupSetting&) = default;
};

// The limits that apply to one string.
struct TQMFitLimit {
    double Ratio = kDefaultFitRatio;
    int MaxWidth = 0; // 0: none
    // The ems by which a translation must be wider than its native text, besides the ratio.
    double Slack = kDefaultFitSlack;

    friend bool operator==(const TQMFitLimit&, const TQMFitLimit&) = default;
};

class TQMFitSettings {
public:
    // The project's ratio; 0 when not set (kDefaultFitRatio applies).
    double Ratio() const { return FRatio; }
    // False for a ratio outside 1..10 (0 clears it).
    bool SetRatio(double Ratio);
    // The limits of the strings of Group.
    TQMFitLimit LimitFor(const QString& Group) const;
    // The setting of Group; a default one when it has none.
    TQMFitGroupSetting GroupSetting(const QString& Group) const;
    // Sets Ratio and MaxWidth of Group (0 clears each; both 0 removes the group's entry). False
    // when a value is out of range.
    bool SetGroup(const QString& Group, double Ratio, int MaxWidth);
    const std::vector<TQMFitGroupSetting>& Groups() const { return FGroups; }

    bool IsEmpty() const { return FRatio == 0 && FGroups.empty(); }
    void Clear();

    // Reads the value of the key "Fit"; false with Error ("Fit.Groups[2].Ratio: ...") and the
    // settings cleared when it is not valid.
    bool FromJson(const QJsonValue& Value, QString& Error);
    // The value of the key "Fit" on one line.
    QByteArray ToJson() const;

    friend bool operator==(const TQMFitSettings&, const TQMFitSettings&) = default;

private:
    double FRatio = 0;
    std::vector<TQMFitGroupSetting> FGroups; // in file order; new ones at the end
};
