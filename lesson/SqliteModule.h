#pragma once
// Qt SQL's SQLite driver, loaded while a lesson file is open and unloaded when the last one
// closes. The driver and SQLite's library are 1.3 MB of code that whiteboard mode touches (the
// journal); the program rests for hours between sessions, and Qt keeps every plugin it loads
// itself until the end of the run. Loaded here with a plugin loader of its own, the driver is
// given back with the last connection: at rest no SQLite code is in memory.
//
// Each connection takes a driver of its own (newDriver) and hands it to its QSqlDatabase,
// which deletes it when the connection is removed; driverGone() follows that removal, once
// nothing of the connection is left (no query, no copy of the database). Any thread.

class QSqlDriver;

namespace lesson::sqliteModule {

// A new SQLite driver, the module loaded first when no connection holds it; null when the
// module cannot be loaded (then Qt's own plugin search may still find a driver).
QSqlDriver* newDriver();
// A driver from newDriver() was deleted: the module goes with the last one.
void driverGone();

} // namespace lesson::sqliteModule
