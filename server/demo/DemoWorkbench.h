#pragma once
// What the workbench shows of the demo organisation: its logo (the emblem with the company's
// name beside it) and the announcements on the news banner, each with a picture in the manner of
// a news photograph except one that has none. Everything is drawn here; nothing is fetched.
#include <QString>

namespace office {
class OfficeStore;
}

namespace office::demo {

class DemoWorkbench {
public:
    /// Writes the logo beside the emblem `markFile` and stores its path as the company logo;
    /// adds the announcements with their pictures under `filesDir`/pictures. Runs inside the
    /// seeding transaction.
    static void seed(OfficeStore& store, const QString& filesDir, const QString& markFile, qint64 now);

    /// The wide logo: the emblem at the right and the company's name, large, to its left, on a
    /// transparent ground.
    static bool writeLogo(const QString& file, const QString& markFile, const QString& name, const QString& latinName);
};

}  // namespace office::demo
