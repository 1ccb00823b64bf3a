#pragma once
// The pictures of the letter templates, as an office prints its stationery: the logo and the
// organisation's name at the top right, "بسمه تعالی" in the middle, the number, date and attachment
// lines to fill in at the top left, a rule under the head and the address in the footer. The
// request form adds its title and the boxes a requester fills in. An A4 page of 595 x 842 pixels,
// as wide as a drawing pad.
#include <QString>

namespace office {

enum class Stationery { Letterhead, RequestForm };

class LetterheadPicture {
public:
    /// Writes the picture as a PNG file; false when it cannot be written.
    static bool write(Stationery kind, const QString& organisation, const QString& logoFile, const QString& file);
};

}  // namespace office
