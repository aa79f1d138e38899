#pragma once

#include "model/LangProjectDB.h"

// The six properties of a project, which the translator changes together in the properties
// dialog. Like a string's state, the values a change replaced are all it takes to undo it.
struct TQMProjectProperties {
    qint32 LangCode = 0;
    TQMLangType LangType = ltMaster;
    TQMLangVersion LangVersion;
    QString LangAuthor;
    QString LangName;
    QString LangComment;

    static TQMProjectProperties Of(const TQMLangProjectDB& DB) {
        return {DB.LangCode, DB.LangType, DB.LangVersion, DB.LangAuthor, DB.LangName, DB.LangComment};
    }
    void ApplyTo(TQMLangProjectDB& DB) const {
        DB.LangCode = LangCode;
        DB.LangType = LangType;
        DB.LangVersion = LangVersion;
        DB.LangAuthor = LangAuthor;
        DB.LangName = LangName;
        DB.LangComment = LangComment;
    }

    friend bool operator==(const TQMProjectProperties&, const TQMProjectProperties&) = default;
};
