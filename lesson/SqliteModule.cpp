#include "SqliteModule.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QSqlDriver>
#include <QSqlDriverPlugin>
#include <QThread>
#include <memory>
#include <mutex>

namespace lesson::sqliteModule {

namespace {

std::mutex mutex;
std::unique_ptr<QPluginLoader> loader; // under mutex, as the count
int drivers = 0;                       // drivers made and not deleted yet

} // namespace

QSqlDriver* newDriver() {
    const std::lock_guard lock(mutex);
    // Found as Qt finds its plugins: sqldrivers/ under each of the library paths.
    if (!loader) {
        loader = std::make_unique<QPluginLoader>(QStringLiteral("sqldrivers/qsqlite"));
        // A plugin loader keeps its library to the end by default (RTLD_NODELETE).
        loader->setLoadHints({});
    }
    QObject* root = loader->instance();
    auto* plugin = qobject_cast<QSqlDriverPlugin*>(root);
    if (!plugin) {
        if (drivers == 0) loader->unload();
        return nullptr;
    }
    // The plugin's object belongs to the main thread, as Qt's own search has it: the thread that
    // first loaded it (the journal's writer) ends before the module goes.
    QCoreApplication* application = QCoreApplication::instance();
    if (application && plugin->thread() == QThread::currentThread() &&
        plugin->thread() != application->thread())
        plugin->moveToThread(application->thread());
    QSqlDriver* driver = plugin->create(QStringLiteral("QSQLITE"));
    if (driver)
        ++drivers;
    else if (drivers == 0)
        loader->unload();
    return driver;
}

void driverGone() {
    const std::lock_guard lock(mutex);
    if (drivers > 0 && --drivers == 0 && loader) loader->unload(); // its object goes with it
}

} // namespace lesson::sqliteModule
