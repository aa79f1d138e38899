#include "model/LangIDTable.h"

// Entry i of both arrays belongs to the i-th name of the language list. The names are the ones
// translators have always picked from, trailing blanks and odd spellings included
// ("SpanishPeru  ", "renchMonaco"); only the LCID is stored, so they stay as they are.
const std::array<qint32, kLanguageCount> LanguageIDs = {
    1078,  // 0: 0x0436
    1052,  // 1: 0x041C
    5121,  // 2: 0x1401
    15361, // 3: 0x3C01
    3073,  // 4: 0x0C01
    2049,  // 5: 0x0801
    11265, // 6: 0x2C01
    13313, // 7: 0x3401
    12289, // 8: 0x3001
    4097,  // 9: 0x1001
    6145,  // 10: 0x1801
    8193,  // 11: 0x2001
    16385, // 12: 0x4001
    1025,  // 13: 0x0401
    10241, // 14: 0x2801
    7169,  // 15: 0x1C01
    14337, // 16: 0x3801
    9217,  // 17: 0x2401
    1067,  // 18: 0x042B
    1101,  // 19: 0x044D
    2092,  // 20: 0x082C
    1068,  // 21: 0x042C
    1069,  // 22: 0x042D
    1059,  // 23: 0x0423
    1093,  // 24: 0x0445
    1026,  // 25: 0x0402
    1109,  // 26: 0x0455
    1027,  // 27: 0x0403
    3076,  // 28: 0x0C04
    5124,  // 29: 0x1404
    2052,  // 30: 0x0804
    4100,  // 31: 0x1004
    1028,  // 32: 0x0404
    1050,  // 33: 0x041A
    1029,  // 34: 0x0405
    1030,  // 35: 0x0406
    2067,  // 36: 0x0813
    1043,  // 37: 0x0413
    3081,  // 38: 0x0C09
    10249, // 39: 0x2809
    4105,  // 40: 0x1009
    9225,  // 41: 0x2409
    6153,  // 42: 0x1809
    8201,  // 43: 0x2009
    5129,  // 44: 0x1409
    13321, // 45: 0x3409
    7177,  // 46: 0x1C09
    11273, // 47: 0x2C09
    2057,  // 48: 0x0809
    1033,  // 49: 0x0409
    12297, // 50: 0x3009
    1061,  // 51: 0x0425
    1080,  // 52: 0x0438
    1065,  // 53: 0x0429
    1035,  // 54: 0x040B
    2060,  // 55: 0x080C
    11276, // 56: 0x2C0C
    3084,  // 57: 0x0C0C
    12300, // 58: 0x300C
    1036,  // 59: 0x040C
    5132,  // 60: 0x140C
    13324, // 61: 0x340C
    6156,  // 62: 0x180C
    8204,  // 63: 0x200C
    10252, // 64: 0x280C
    4108,  // 65: 0x100C
    7180,  // 66: 0x1C0C
    9228,  // 67: 0x240C
    1122,  // 68: 0x0462
    2108,  // 69: 0x083C
    1084,  // 70: 0x043C
    1110,  // 71: 0x0456
    1079,  // 72: 0x0437
    3079,  // 73: 0x0C07
    1031,  // 74: 0x0407
    5127,  // 75: 0x1407
    4103,  // 76: 0x1007
    2055,  // 77: 0x0807
    1032,  // 78: 0x0408
    1095,  // 79: 0x0447
    1037,  // 80: 0x040D
    1081,  // 81: 0x0439
    1038,  // 82: 0x040E
    1039,  // 83: 0x040F
    1057,  // 84: 0x0421
    1040,  // 85: 0x0410
    2064,  // 86: 0x0810
    1041,  // 87: 0x0411
    1099,  // 88: 0x044B
    1120,  // 89: 0x0460
    1087,  // 90: 0x043F
    1107,  // 91: 0x0453
    1088,  // 92: 0x0440
    1111,  // 93: 0x0457
    1042,  // 94: 0x0412
    1108,  // 95: 0x0454
    1062,  // 96: 0x0426
    1063,  // 97: 0x0427
    1071,  // 98: 0x042F
    1086,  // 99: 0x043E
    2110,  // 100: 0x083E
    1100,  // 101: 0x044C
    1082,  // 102: 0x043A
    1112,  // 103: 0x0458
    1102,  // 104: 0x044E
    1104,  // 105: 0x0450
    1121,  // 106: 0x0461
    1044,  // 107: 0x0414
    2068,  // 108: 0x0814
    1096,  // 109: 0x0448
    1045,  // 110: 0x0415
    1046,  // 111: 0x0416
    2070,  // 112: 0x0816
    1094,  // 113: 0x0446
    1047,  // 114: 0x0417
    2072,  // 115: 0x0818
    1048,  // 116: 0x0418
    2073,  // 117: 0x0819
    1049,  // 118: 0x0419
    1083,  // 119: 0x043B
    1103,  // 120: 0x044F
    3098,  // 121: 0x0C1A
    2074,  // 122: 0x081A
    1072,  // 123: 0x0430
    1113,  // 124: 0x0459
    1051,  // 125: 0x041B
    1060,  // 126: 0x0424
    1070,  // 127: 0x042E
    11274, // 128: 0x2C0A
    16394, // 129: 0x400A
    13322, // 130: 0x340A
    9226,  // 131: 0x240A
    5130,  // 132: 0x140A
    7178,  // 133: 0x1C0A
    12298, // 134: 0x300A
    17418, // 135: 0x440A
    4106,  // 136: 0x100A
    18442, // 137: 0x480A
    2058,  // 138: 0x080A
    19466, // 139: 0x4C0A
    6154,  // 140: 0x180A
    15370, // 141: 0x3C0A
    10250, // 142: 0x280A
    20490, // 143: 0x500A
    3082,  // 144: 0x0C0A
    1034,  // 145: 0x040A
    14346, // 146: 0x380A
    8202,  // 147: 0x200A
    1072,  // 148: 0x0430
    1089,  // 149: 0x0441
    2077,  // 150: 0x081D
    1053,  // 151: 0x041D
    1064,  // 152: 0x0428
    1097,  // 153: 0x0449
    1092,  // 154: 0x0444
    1098,  // 155: 0x044A
    1054,  // 156: 0x041E
    1105,  // 157: 0x0451
    1073,  // 158: 0x0431
    1074,  // 159: 0x0432
    1055,  // 160: 0x041F
    1090,  // 161: 0x0442
    1058,  // 162: 0x0422
    1056,  // 163: 0x0420
    2115,  // 164: 0x0843
    1091,  // 165: 0x0443
    1075,  // 166: 0x0433
    1066,  // 167: 0x042A
    1106,  // 168: 0x0452
    1076,  // 169: 0x0434
    1077,  // 170: 0x0435
};

const std::array<const char16_t*, kLanguageCount> LanguageNames = {
    u"Afrikaans",                // 0
    u"Albanian",                 // 1
    u"ArabicAlgeria",            // 2
    u"ArabicBahrain",            // 3
    u"ArabicEgypt",              // 4
    u"ArabicIraq",               // 5
    u"ArabicJordan",             // 6
    u"ArabicKuwait",             // 7
    u"ArabicLebanon",            // 8
    u"ArabicLibya",              // 9
    u"ArabicMorocco",            // 10
    u"ArabicOman",               // 11
    u"ArabicQatar",              // 12
    u"Arabic",                   // 13
    u"ArabicSyria",              // 14
    u"ArabicTunisia",            // 15
    u"ArabicUAE",                // 16
    u"ArabicYemen",              // 17
    u"Armenian",                 // 18
    u"Assamese",                 // 19
    u"AzeriCyrillic",            // 20
    u"AzeriLatin",               // 21
    u"Basque",                   // 22
    u"Byelorussia",              // 23
    u"Bengali",                  // 24
    u"Bulgarian",                // 25
    u"Burmese",                  // 26
    u"Catalan",                  // 27
    u"ChineseHongKong",          // 28
    u"ChineseMacao",             // 29
    u"SimplifiedChinese",        // 30
    u"ChineseSingapore",         // 31
    u"TraditionalChinese",       // 32
    u"Croatian",                 // 33
    u"DCzech",                   // 34
    u"Danish",                   // 35
    u"BelgianDutch",             // 36
    u"Dutch",                    // 37
    u"EnglishAUS",               // 38
    u"EnglishBelize",            // 39
    u"EnglishCanadian",          // 40
    u"EnglishCaribbean",         // 41
    u"EnglishIreland",           // 42
    u"EnglishJamaica",           // 43
    u"EnglishNewZealand",        // 44
    u"EnglishPhilippines",       // 45
    u"EnglishSouthAfrica",       // 46
    u"EnglishTrinidad",          // 47
    u"EnglishUK",                // 48
    u"EnglishUS",                // 49
    u"EnglishZimbabwe",          // 50
    u"Estonian",                 // 51
    u"Faeroese",                 // 52
    u"Farsi",                    // 53
    u"Finnish",                  // 54
    u"BelgianFrench",            // 55
    u"FrenchCameroon",           // 56
    u"FrenchCanadian",           // 57
    u"FrenchCotedIvoire",        // 58
    u"French",                   // 59
    u"FrenchLuxembourg",         // 60
    u"FrenchMali",               // 61
    u"renchMonaco",              // 62
    u"FrenchReunion",            // 63
    u"FrenchSenegal",            // 64
    u"SwissFrench",              // 65
    u"FrenchWestIndies",         // 66
    u"FrenchZaire",              // 67
    u"FrisianNetherlands",       // 68
    u"GaelicIreland",            // 69
    u"GaelicScotland",           // 70
    u"Galician",                 // 71
    u"Georgian",                 // 72
    u"GermanAustria",            // 73
    u"German",                   // 74
    u"GermanLiechtenstein",      // 75
    u"GermanLuxembourg",         // 76
    u"SwissGerman",              // 77
    u"Greek",                    // 78
    u"Gujarati",                 // 79
    u"Hebrew",                   // 80
    u"Hindi",                    // 81
    u"Hungarian",                // 82
    u"Icelandic",                // 83
    u"Indonesian",               // 84
    u"Italian",                  // 85
    u"SwissItalian",             // 86
    u"Japanese",                 // 87
    u"Kannada",                  // 88
    u"Kashmiri",                 // 89
    u"Kazakh",                   // 90
    u"Khmer",                    // 91
    u"Kirghiz",                  // 92
    u"Konkani",                  // 93
    u"Korean",                   // 94
    u"Lao",                      // 95
    u"Latvian",                  // 96
    u"Lithuanian",               // 97
    u"Macedonian",               // 98
    u"Malaysian",                // 99
    u"MalayBruneiDarussalam",    // 100
    u"Malayalam",                // 101
    u"Maltese",                  // 102
    u"Manipuri",                 // 103
    u"Marathi",                  // 104
    u"Mongolian",                // 105
    u"Nepali",                   // 106
    u"NorwegianBokmol",          // 107
    u"NorwegianNynorsk",         // 108
    u"Oriya",                    // 109
    u"Polish",                   // 110
    u"BrazilianPortuguese",      // 111
    u"Portuguese",               // 112
    u"Punjabi",                  // 113
    u"RhaetoRomanic",            // 114
    u"RomanianMoldova",          // 115
    u"Romanian",                 // 116
    u"RussianMoldova",           // 117
    u"Russian",                  // 118
    u"SamiLappish",              // 119
    u"Sanskrit",                 // 120
    u"SerbianCyrillic",          // 121
    u"SerbianLatin",             // 122
    u"Sesotho",                  // 123
    u"Sindhi",                   // 124
    u"Slovak",                   // 125
    u"Slovenian",                // 126
    u"Sorbian",                  // 127
    u"SpanishArgentina",         // 128
    u"SpanishBolivia",           // 129
    u"SpanishChile",             // 130
    u"SpanishColombia",          // 131
    u"SpanishCostaRica",         // 132
    u"SpanishDominicanRepublic", // 133
    u"SpanishEcuador",           // 134
    u"SpanishElSalvador",        // 135
    u"SpanishGuatemala",         // 136
    u"SpanishHonduras",          // 137
    u"MexicanSpanish",           // 138
    u"SpanishNicaragua",         // 139
    u"SpanishPanama",            // 140
    u"SpanishParaguay",          // 141
    u"SpanishPeru  ",            // 142
    u"SpanishPuertoRico",        // 143
    u"SpanishModernSort ",       // 144
    u"Spanish",                  // 145
    u"SpanishUruguay",           // 146
    u"SpanishVenezuela",         // 147
    u"Sutu",                     // 148
    u"Swahili",                  // 149
    u"SwedishFinland",           // 150
    u"Swedish",                  // 151
    u"Tajik",                    // 152
    u"Tamil",                    // 153
    u"Tatar",                    // 154
    u"Telugu",                   // 155
    u"Thai",                     // 156
    u"Tibetan",                  // 157
    u"Tsonga",                   // 158
    u"Tswana",                   // 159
    u"Turkish",                  // 160
    u"Turkmen",                  // 161
    u"Ukrainian",                // 162
    u"Urdu",                     // 163
    u"UzbekCyrillic",            // 164
    u"UzbekLatin",               // 165
    u"Venda",                    // 166
    u"Vietnamese",               // 167
    u"Welsh",                    // 168
    u"Xhosa",                    // 169
    u"Zulu",                     // 170
};

// The BCP 47 tag of each entry, as exchange files (XLIFF, PO) name the language. Entries with the
// same LCID have the same tag; two LCIDs never share one, so a tag leads back to its LCID. The
// traditional sort of Spanish (1034) is Spain's Spanish with that collation.
const std::array<const char*, kLanguageCount> LanguageTags = {
    "af-ZA",           // 0: Afrikaans
    "sq-AL",           // 1: Albanian
    "ar-DZ",           // 2: ArabicAlgeria
    "ar-BH",           // 3: ArabicBahrain
    "ar-EG",           // 4: ArabicEgypt
    "ar-IQ",           // 5: ArabicIraq
    "ar-JO",           // 6: ArabicJordan
    "ar-KW",           // 7: ArabicKuwait
    "ar-LB",           // 8: ArabicLebanon
    "ar-LY",           // 9: ArabicLibya
    "ar-MA",           // 10: ArabicMorocco
    "ar-OM",           // 11: ArabicOman
    "ar-QA",           // 12: ArabicQatar
    "ar-SA",           // 13: Arabic
    "ar-SY",           // 14: ArabicSyria
    "ar-TN",           // 15: ArabicTunisia
    "ar-AE",           // 16: ArabicUAE
    "ar-YE",           // 17: ArabicYemen
    "hy-AM",           // 18: Armenian
    "as-IN",           // 19: Assamese
    "az-Cyrl-AZ",      // 20: AzeriCyrillic
    "az-Latn-AZ",      // 21: AzeriLatin
    "eu-ES",           // 22: Basque
    "be-BY",           // 23: Byelorussia
    "bn-IN",           // 24: Bengali
    "bg-BG",           // 25: Bulgarian
    "my-MM",           // 26: Burmese
    "ca-ES",           // 27: Catalan
    "zh-HK",           // 28: ChineseHongKong
    "zh-MO",           // 29: ChineseMacao
    "zh-CN",           // 30: SimplifiedChinese
    "zh-SG",           // 31: ChineseSingapore
    "zh-TW",           // 32: TraditionalChinese
    "hr-HR",           // 33: Croatian
    "cs-CZ",           // 34: DCzech
    "da-DK",           // 35: Danish
    "nl-BE",           // 36: BelgianDutch
    "nl-NL",           // 37: Dutch
    "en-AU",           // 38: EnglishAUS
    "en-BZ",           // 39: EnglishBelize
    "en-CA",           // 40: EnglishCanadian
    "en-029",          // 41: EnglishCaribbean
    "en-IE",           // 42: EnglishIreland
    "en-JM",           // 43: EnglishJamaica
    "en-NZ",           // 44: EnglishNewZealand
    "en-PH",           // 45: EnglishPhilippines
    "en-ZA",           // 46: EnglishSouthAfrica
    "en-TT",           // 47: EnglishTrinidad
    "en-GB",           // 48: EnglishUK
    "en-US",           // 49: EnglishUS
    "en-ZW",           // 50: EnglishZimbabwe
    "et-EE",           // 51: Estonian
    "fo-FO",           // 52: Faeroese
    "fa-IR",           // 53: Farsi
    "fi-FI",           // 54: Finnish
    "fr-BE",           // 55: BelgianFrench
    "fr-CM",           // 56: FrenchCameroon
    "fr-CA",           // 57: FrenchCanadian
    "fr-CI",           // 58: FrenchCotedIvoire
    "fr-FR",           // 59: French
    "fr-LU",           // 60: FrenchLuxembourg
    "fr-ML",           // 61: FrenchMali
    "fr-MC",           // 62: renchMonaco
    "fr-RE",           // 63: FrenchReunion
    "fr-SN",           // 64: FrenchSenegal
    "fr-CH",           // 65: SwissFrench
    "fr-029",          // 66: FrenchWestIndies
    "fr-CD",           // 67: FrenchZaire
    "fy-NL",           // 68: FrisianNetherlands
    "ga-IE",           // 69: GaelicIreland
    "gd-GB",           // 70: GaelicScotland
    "gl-ES",           // 71: Galician
    "ka-GE",           // 72: Georgian
    "de-AT",           // 73: GermanAustria
    "de-DE",           // 74: German
    "de-LI",           // 75: GermanLiechtenstein
    "de-LU",           // 76: GermanLuxembourg
    "de-CH",           // 77: SwissGerman
    "el-GR",           // 78: Greek
    "gu-IN",           // 79: Gujarati
    "he-IL",           // 80: Hebrew
    "hi-IN",           // 81: Hindi
    "hu-HU",           // 82: Hungarian
    "is-IS",           // 83: Icelandic
    "id-ID",           // 84: Indonesian
    "it-IT",           // 85: Italian
    "it-CH",           // 86: SwissItalian
    "ja-JP",           // 87: Japanese
    "kn-IN",           // 88: Kannada
    "ks-Arab",         // 89: Kashmiri
    "kk-KZ",           // 90: Kazakh
    "km-KH",           // 91: Khmer
    "ky-KG",           // 92: Kirghiz
    "kok-IN",          // 93: Konkani
    "ko-KR",           // 94: Korean
    "lo-LA",           // 95: Lao
    "lv-LV",           // 96: Latvian
    "lt-LT",           // 97: Lithuanian
    "mk-MK",           // 98: Macedonian
    "ms-MY",           // 99: Malaysian
    "ms-BN",           // 100: MalayBruneiDarussalam
    "ml-IN",           // 101: Malayalam
    "mt-MT",           // 102: Maltese
    "mni-IN",          // 103: Manipuri
    "mr-IN",           // 104: Marathi
    "mn-MN",           // 105: Mongolian
    "ne-NP",           // 106: Nepali
    "nb-NO",           // 107: NorwegianBokmol
    "nn-NO",           // 108: NorwegianNynorsk
    "or-IN",           // 109: Oriya
    "pl-PL",           // 110: Polish
    "pt-BR",           // 111: BrazilianPortuguese
    "pt-PT",           // 112: Portuguese
    "pa-IN",           // 113: Punjabi
    "rm-CH",           // 114: RhaetoRomanic
    "ro-MD",           // 115: RomanianMoldova
    "ro-RO",           // 116: Romanian
    "ru-MD",           // 117: RussianMoldova
    "ru-RU",           // 118: Russian
    "se-NO",           // 119: SamiLappish
    "sa-IN",           // 120: Sanskrit
    "sr-Cyrl-CS",      // 121: SerbianCyrillic
    "sr-Latn-CS",      // 122: SerbianLatin
    "st-ZA",           // 123: Sesotho
    "sd-Deva-IN",      // 124: Sindhi
    "sk-SK",           // 125: Slovak
    "sl-SI",           // 126: Slovenian
    "hsb-DE",          // 127: Sorbian
    "es-AR",           // 128: SpanishArgentina
    "es-BO",           // 129: SpanishBolivia
    "es-CL",           // 130: SpanishChile
    "es-CO",           // 131: SpanishColombia
    "es-CR",           // 132: SpanishCostaRica
    "es-DO",           // 133: SpanishDominicanRepublic
    "es-EC",           // 134: SpanishEcuador
    "es-SV",           // 135: SpanishElSalvador
    "es-GT",           // 136: SpanishGuatemala
    "es-HN",           // 137: SpanishHonduras
    "es-MX",           // 138: MexicanSpanish
    "es-NI",           // 139: SpanishNicaragua
    "es-PA",           // 140: SpanishPanama
    "es-PY",           // 141: SpanishParaguay
    "es-PE",           // 142: SpanishPeru
    "es-PR",           // 143: SpanishPuertoRico
    "es-ES",           // 144: SpanishModernSort
    "es-ES-u-co-trad", // 145: Spanish
    "es-UY",           // 146: SpanishUruguay
    "es-VE",           // 147: SpanishVenezuela
    "st-ZA",           // 148: Sutu
    "sw-KE",           // 149: Swahili
    "sv-FI",           // 150: SwedishFinland
    "sv-SE",           // 151: Swedish
    "tg-Cyrl-TJ",      // 152: Tajik
    "ta-IN",           // 153: Tamil
    "tt-RU",           // 154: Tatar
    "te-IN",           // 155: Telugu
    "th-TH",           // 156: Thai
    "bo-CN",           // 157: Tibetan
    "ts-ZA",           // 158: Tsonga
    "tn-ZA",           // 159: Tswana
    "tr-TR",           // 160: Turkish
    "tk-TM",           // 161: Turkmen
    "uk-UA",           // 162: Ukrainian
    "ur-PK",           // 163: Urdu
    "uz-Cyrl-UZ",      // 164: UzbekCyrillic
    "uz-Latn-UZ",      // 165: UzbekLatin
    "ve-ZA",           // 166: Venda
    "vi-VN",           // 167: Vietnamese
    "cy-GB",           // 168: Welsh
    "xh-ZA",           // 169: Xhosa
    "zu-ZA",           // 170: Zulu
};

QString LanguageName(int Index) {
    if (Index < 0 || Index >= kLanguageCount)
        return QString();
    return QString::fromUtf16(LanguageNames[std::size_t(Index)]);
}

int LangIDToIndex(qint32 LangID) {
    for (int i = 0; i < kLanguageCount; ++i) {
        if (LanguageIDs[std::size_t(i)] == LangID)
            return i;
    }
    return 0;
}

qint32 IndexToLangID(int Index) {
    if (Index < 0 || Index >= kLanguageCount)
        return LanguageIDs[0];
    return LanguageIDs[std::size_t(Index)];
}

QString LangIDToLanguageTag(qint32 LangID) {
    for (int i = 0; i < kLanguageCount; ++i) {
        if (LanguageIDs[std::size_t(i)] == LangID)
            return QString::fromLatin1(LanguageTags[std::size_t(i)]);
    }
    return QString();
}

bool LanguageTagToLangID(const QString& Tag, qint32& LangID) {
    // Tags are compared as BCP 47 says, without regard to case; the POSIX spelling "de_DE" that
    // gettext tools write is taken as well.
    QString tag = Tag.trimmed();
    tag.replace(u'_', u'-');
    for (int i = 0; i < kLanguageCount; ++i) {
        if (tag.compare(QLatin1StringView(LanguageTags[std::size_t(i)]), Qt::CaseInsensitive) == 0) {
            LangID = LanguageIDs[std::size_t(i)];
            return true;
        }
    }
    return false;
}
