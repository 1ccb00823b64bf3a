/*
 * Fills the configuration record from XML by looking each child element's name up in a table of
 * member pointers and converting its text to the type of the member found. load only resolves the
 * path and reads the text; apply does the work and can run again, changing just the settings the
 * new text names. Names outside the table are refused when they match a rectangle or an operation,
 * and otherwise become dynamic properties. The rectangle getters compute their result on each call
 * from the two stored stage rectangles and the menu sizes, so nothing has to be refreshed after a
 * change.
 */
#include "Config.h"

#include <cmath>
#include <map>
#include <variant>

#include "TextFile.h"
#include "runtime/lang/Str.h"
#include "runtime/lang/Xml.h"
#include "runtime/storage/File.h"
#include "runtime/system/Log.h"

namespace {

using Setting = std::variant<QString Config::*, double Config::*, bool Config::*>;

// The variant holds a pointer to a QString, double or bool member, which is how apply learns the
// target type. A new field needs an entry here, or its element ends up as an extra setting and the
// field keeps its default. Lookup is case-sensitive.
const std::map<QString, Setting>& settings() {
    static const std::map<QString, Setting> table = {
        {QStringLiteral("domain"), &Config::domain},
        {QStringLiteral("wsdl"), &Config::wsdl},
        {QStringLiteral("maximomStageWidth"), &Config::maximomStageWidth},
        {QStringLiteral("maximomStageHeight"), &Config::maximomStageHeight},
        {QStringLiteral("debug1"), &Config::debug1},
        {QStringLiteral("debug2"), &Config::debug2},
        {QStringLiteral("debug3"), &Config::debug3},
        {QStringLiteral("debug4"), &Config::debug4},
        {QStringLiteral("debugStageHeight"), &Config::debugStageHeight},
        {QStringLiteral("debugStageWidth"), &Config::debugStageWidth},
        {QStringLiteral("internal_menu_height_top"), &Config::internal_menu_height_top},
        {QStringLiteral("internal_menu_height_bottom"), &Config::internal_menu_height_bottom},
        {QStringLiteral("internal_menu_width_left"), &Config::internal_menu_width_left},
        {QStringLiteral("internal_menu_width_right"), &Config::internal_menu_width_right},
        {QStringLiteral("skipAnimations"), &Config::skipAnimations},
        {QStringLiteral("version_controll_url"), &Config::version_controll_url},
    };
    return table;
}

// These names are derived or set from the stage, so apply must catch them before the branch for
// extra settings.
bool isRectangleName(const QString& name) {
    static const QStringList names = {QStringLiteral("stageOrgRect"), QStringLiteral("stageRect"),
                                      QStringLiteral("deltaStageRect"), QStringLiteral("stageMovedRect"),
                                      QStringLiteral("pageRect")};
    return names.contains(name);
}

// An extra setting: a number when the text reads as one, a Boolean for true and false, the
// hexadecimal number at the start of a "0x" text, else the text.
rt::Value extraValue(const QString& text) {
    // The number test comes first, so "1" becomes the number 1 and not a Boolean.
    const double number = rt::Value(text).toNumber();
    if (!std::isnan(number)) return rt::Value(number);
    const QString lower = text.toLower();
    if (lower == QLatin1String("true")) return rt::Value(true);
    if (lower == QLatin1String("false")) return rt::Value(false);
    if (text.startsWith(QLatin1String("0x"))) {
        // The two prefix characters are cut off before parsing: "0x1F" passes "1F" and gives 31.
        // When no hexadecimal digit follows, the result is NaN and the text is kept as it stands.
        const double hex = rt::Str::parseInt(text.mid(2), 16);
        return std::isnan(hex) ? rt::Value(text) : rt::Value(hex);
    }
    return rt::Value(text);
}

}  // namespace

Config::Config() { rt::trace(QStringLiteral("Config starts")); }

void Config::setStageOrgRect(const rt::Rectangle& r) {
    // Width 0 serves as the mark for not set, so storing a rectangle of width 0 leaves the design
    // stage open for a later call.
    if (_stageOrgiginalRect.width == 0) {
        rt::trace(QStringLiteral("Staage size set on Config"));
        _stageOrgiginalRect = r;
    } else {
        rt::trace(QStringLiteral("Stage size cannot change on Config"));
    }
}

void Config::setStageRect(const rt::Rectangle& r) {
    rt::trace(QStringLiteral("Stage rectangle updated on config class"));
    _stageRect = r;
}

rt::Rectangle Config::deltaStageRect() const {
    // A design of 1000 by 600 on a stage of 1200 by 700 gives (0, 0, 200, 100); a smaller stage
    // gives negative sizes.
    return rt::Rectangle(0, 0, _stageRect.width - _stageOrgiginalRect.width,
                         _stageRect.height - _stageOrgiginalRect.height);
}

rt::Rectangle Config::stageMovedRect() const {
    // Half the surplus lies on each side of the centred design, hence the factor -0.5: with 1000
    // by 600 on 1200 by 700 the origin is (-100, -50) and the size is 1200 by 700.
    return rt::Rectangle((_stageRect.width - _stageOrgiginalRect.width) * -0.5,
                         (_stageRect.height - _stageOrgiginalRect.height) * -0.5, _stageRect.width, _stageRect.height);
}

rt::Rectangle Config::pageRect() const {
    // With a stage width of 1200, a left menu of 50 and a right menu of 30, the page starts at x
    // 50 and is 1120 wide. The result is not clamped at zero.
    return rt::Rectangle(internal_menu_width_left, internal_menu_height_top,
                         _stageRect.width - internal_menu_width_left - internal_menu_width_right,
                         _stageRect.height - internal_menu_height_top - internal_menu_height_bottom);
}

void Config::load(const QString& path) { apply(TextFile::load(rt::File::applicationDirectory()->resolvePath(path))); }

void Config::apply(const QString& xmlText) {
    // Blank text leaves the settings untouched and is not passed to the parser.
    if (xmlText.trimmed().isEmpty()) return;
    const auto root = rt::XML::parse(xmlText);
    const auto children = root->elements();
    // Elements are applied in document order, so the last of several with the same name wins.
    for (const rt::Ref<rt::XML>& child : children->nodes()) {
        const QString name = child->localName();
        const QString value = child->toString().trimmed();
        const auto known = settings().find(name);
        if (known != settings().end()) {
            std::visit(
                [this, &value](auto member) {
                    using T = std::remove_reference_t<decltype(this->*member)>;
                    // The branch is picked at compile time for each member type, because an
                    // assignment meant for one type need not compile for another.
                    if constexpr (std::is_same_v<T, double>) {
                        // Text that is no number stores NaN here; the two debug stage sizes are
                        // turned back to 0 after the loop.
                        this->*member = rt::Value(value).toNumber();
                    } else if constexpr (std::is_same_v<T, bool>) {
                        // Any text other than "false", in whatever case, switches the flag on, so
                        // "0" counts as true; an empty element switches it off.
                        this->*member = !value.isEmpty() && value.toLower() != QLatin1String("false");
                    } else {
                        this->*member = value;
                    }
                },
                known->second);
        } else if (isRectangleName(name)) {
            rt::trace(QStringLiteral("Rectangle values cannot be overriten by config xml"));
        } else if (name == QLatin1String("load") || name == QLatin1String("apply")) {
            // An element named like one of the record's operations is no setting.
            rt::trace(QStringLiteral("Config element ignored : ") + name);
        } else {
            rt::trace(QStringLiteral("Custom value is : ") + value + QStringLiteral(" with the name of : ") + name);
            set(name, extraValue(value));
        }
    }
    if (std::isnan(debugStageHeight)) debugStageHeight = 0;
    if (std::isnan(debugStageWidth)) debugStageWidth = 0;
}
