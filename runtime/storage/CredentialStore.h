#pragma once
// The protected store for the secrets the application keeps between runs (the password and the
// ticket of the last sign-in).
//
// Values go to the system keyring (the Secret Service, through QtKeychain) when one answers.
// When none does, they live in memory for this run only, and the log says once that they will
// not be remembered. They are never written to a plain file and never logged: every value that
// passes through is registered with the log as a secret.
//
// Calls are synchronous and bounded: a keyring that does not answer within a few seconds counts
// as absent for the rest of the run, and where no session bus can be reached none is asked.
#include <QString>

namespace rt {

class CredentialStore {
public:
    /// The value under `key`, or a null QString when there is none.
    static QString get(const QString& key);
    static void set(const QString& key, const QString& value);
    static void remove(const QString& key);
    /// Whether values go to a keyring, and so outlive the run. Looks for one if not done yet.
    static bool remembersAcrossRuns();
    /// Forgets the values held in memory and whether a keyring was found; the next call looks
    /// again (tests, and a keyring that has just been started).
    static void reset();
};

}  // namespace rt
