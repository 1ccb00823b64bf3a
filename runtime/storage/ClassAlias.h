#pragma once
// Class aliases of serialised typed objects. AMF 3 names a typed object's class in the stream;
// by default that name is the class's qualified name ("webService.types::InboxModel"), and a
// registered alias replaces it in both directions, so data written under an older or foreign
// name still finds its class.
#include <QString>

namespace rt {

/// Writes objects of `className` under `alias`, and reads `alias` back as `className`.
void registerClassAlias(const QString& alias, const QString& className);
/// The name written for a class: its alias, else the class name itself.
QString aliasForClass(const QString& className);
/// The class a name read from a stream stands for: the class registered under that alias, else
/// the name itself.
QString classForAlias(const QString& alias);

}  // namespace rt
