#pragma once

// Byte layout of a language file (".lng"). Integers are little-endian; several multi-byte
// fields start at odd offsets, so nothing here may be read or written through a struct.
namespace LngLayout {

inline constexpr char kMagic[3] = {'Q', 'L', 'F'};
inline constexpr unsigned char kCompressed = 11;
inline constexpr unsigned char kRaw = 3;
inline constexpr int kHeaderSize = 8;
inline constexpr int kFileType = 8;
inline constexpr int kLangCode = 9;
inline constexpr int kAuthor = 13;
inline constexpr int kName = 1037;
inline constexpr int kComment = 2061;
inline constexpr int kDay = 3085;
inline constexpr int kMonth = 3086;
inline constexpr int kYear = 3087;
inline constexpr int kVersion = 3089;
inline constexpr int kOfficial = 3093;
inline constexpr int kItemCount = 3094;
inline constexpr int kItemTable = 3098;
inline constexpr int kItemRecordSize = 4 + 4 + 1024;

} // namespace LngLayout
