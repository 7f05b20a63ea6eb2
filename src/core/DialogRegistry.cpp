/*
 * Keeps two process-wide tables of dialog handlers, one keyed by command number and one by form
 * name. Registering fills them and clear() empties both; runCommand and runDialog look a handler
 * up and call it, returning no value when none is set so callers can tell "not handled" from the
 * handler's own answer.
 */
#include "DialogRegistry.h"

#include <QHash>

namespace DialogRegistry {
namespace {
struct Registry {
    QHash<int, DialogHandler> commands;
    QHash<QString, DialogHandler> dialogs;
};
Registry &registry()
{
    static Registry r;
    return r;
}

template <class Map, class Key>
std::optional<bool> run(const Map &map, const Key &key, const DialogRequest &request)
{
    const auto it = map.constFind(key);
    // An entry holding an empty handler counts as absent, matching hasCommand and hasDialog.
    if (it == map.constEnd() || !*it)
        return std::nullopt;
    // A copy, so that a handler that registers or clears while it runs
    // does not pull itself out from under its own call.
    const DialogHandler handler = *it;
    return handler(request);
}
} // namespace

// Registering a key again replaces its earlier handler.
void registerCommand(int command, DialogHandler handler) { registry().commands.insert(command, std::move(handler)); }
void registerDialog(const QString &formName, DialogHandler handler)
{
    registry().dialogs.insert(formName, std::move(handler));
}
bool hasCommand(int command) { return static_cast<bool>(registry().commands.value(command)); }
bool hasDialog(const QString &formName) { return static_cast<bool>(registry().dialogs.value(formName)); }

std::optional<bool> runCommand(int command, const DialogRequest &request)
{
    return run(registry().commands, command, request);
}
std::optional<bool> runDialog(const QString &formName, const DialogRequest &request)
{
    return run(registry().dialogs, formName, request);
}

void clear()
{
    registry().commands.clear();
    registry().dialogs.clear();
}

} // namespace DialogRegistry
