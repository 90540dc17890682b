#pragma once
class QWebEngineProfile;
class QWidget;

// Web views on Qt WebEngine. Built apart from the library so that only the application (and the
// one test that starts the engine) links the engine. Qt::AA_ShareOpenGLContexts must be set
// before the application object.
void installWebEngineViews();

// Tests: the profile of the web engine view `view` shows, or null.
QWebEngineProfile *webEngineProfileOf(QWidget *view);
