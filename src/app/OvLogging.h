#pragma once

#include <QLoggingCategory>

// The program's debug output, one category per subsystem (its folder in
// src/), named "tremando.<subsystem>". Debug lines are off unless switched
// on, for instance QT_LOGGING_RULES="tremando.board.debug=true" for the board
// or "tremando.*.debug=true" for all; warnings and errors always show.
// Defined in the lowest level, so that every level can write to any of them.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcBoard)
Q_DECLARE_LOGGING_CATEGORY(lcBrowser)
Q_DECLARE_LOGGING_CATEGORY(lcDelegates)
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
Q_DECLARE_LOGGING_CATEGORY(lcDocuments)
Q_DECLARE_LOGGING_CATEGORY(lcImportExport)
Q_DECLARE_LOGGING_CATEGORY(lcIwb)
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)
Q_DECLARE_LOGGING_CATEGORY(lcMainWindow)
Q_DECLARE_LOGGING_CATEGORY(lcPalettes)
Q_DECLARE_LOGGING_CATEGORY(lcPdf)
Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
Q_DECLARE_LOGGING_CATEGORY(lcScene)
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
Q_DECLARE_LOGGING_CATEGORY(lcTeacherGuide)
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
