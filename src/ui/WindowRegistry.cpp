/*
 * Keeps one process-wide table from tag to factory; registering a tag again replaces its factory,
 * and an unknown tag creates nullptr.
 */
#include "WindowRegistry.h"

#include <QHash>

namespace {
QHash<int, WindowFactory> &Factories()
{
    static QHash<int, WindowFactory> factories;
    return factories;
}
}

void RegisterWindow(int tag, WindowFactory factory)
{
    Factories().insert(tag, std::move(factory));
}

bool HasWindow(int tag)
{
    return Factories().contains(tag);
}

QDialog *CreateWindow(int tag, QWidget *parent)
{
    const auto factory = Factories().constFind(tag);
    return factory == Factories().constEnd() ? nullptr : (*factory)(parent);
}
