#pragma once
// A fuzz target: one function that feeds arbitrary bytes to one reader of outside input and
// must neither crash, hang nor leak whatever the bytes are. Errors the reader reports the
// ordinary way (rt::Error, a refusal) are fine and caught by the target itself.
//
//   DELMORA_FUZZ_TARGET(json) {
//       try { rt::JSON::parse(QString::fromUtf8(input)); } catch (const rt::Error&) {}
//   }
//
// The same file builds two ways: linked with LibFuzzerMain.cpp into a libFuzzer program of its
// own (the sanitizer build), and with ReplayMain.cpp into the one program that replays every
// target's checked-in seeds once (the normal build, under ctest).
#include <QByteArray>
#include <QString>

namespace fuzz {

using Target = void (*)(const QByteArray& input);

/// Registers a target under its name; done by DELMORA_FUZZ_TARGET from a static object.
struct Registration {
    Registration(const char* name, Target target);
};

/// The registered target of that name; nullptr when there is none.
Target find(const char* name);
/// The only registered target (a libFuzzer program holds one); nullptr otherwise.
Target only();

/// What every target may need, made once: an offscreen GUI application, a temporary storage
/// root, the virtual clock and the phone's device profile.
void setUpEnvironment();

/// The checked-in seeds, one folder per target.
QString seedDir();

}  // namespace fuzz

#define DELMORA_FUZZ_TARGET(name)                                                        \
    static void delmoraFuzz_##name(const QByteArray& input);                             \
    static const ::fuzz::Registration delmoraFuzzRegistration_##name(#name, delmoraFuzz_##name); \
    static void delmoraFuzz_##name(const QByteArray& input)
