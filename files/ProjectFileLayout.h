#pragma once

// Byte layout of a language project file (".qlp", version 1). Integers are little-endian.
namespace QlpLayout {

inline constexpr char kMagic[3] = {'Q', 'L', 'P'};
inline constexpr unsigned char kVersion = 1;
inline constexpr int kHeaderSize = 8;                        // magic, version, group count
inline constexpr int kPropertiesSize = 3 * 1024 + 4 + 4 + 1; // author, name, comment, code, version, type
inline constexpr int kGroupRecordSize = 1024 + 4;            // name, item count
inline constexpr int kItemRecordSize = 4 + 4 + 1024 + 1024 + 4 + 1024;

// Offsets inside an item record.
inline constexpr int kItemOValueCRC = 0;
inline constexpr int kItemOwnerCRC = 4;
inline constexpr int kItemOValue = 8;
inline constexpr int kItemTValue = 1032;
inline constexpr int kItemIsTranslated = 2056;
inline constexpr int kItemDontTranslate = 2057;
inline constexpr int kItemProVersion = 2058;
inline constexpr int kItemNewValue = 2059;
inline constexpr int kItemComment = 2060;

inline constexpr unsigned char kTypeMaster = 0;
inline constexpr unsigned char kTypeChild = 255;

} // namespace QlpLayout
