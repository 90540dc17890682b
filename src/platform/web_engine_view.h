#pragma once

// Web views on Qt WebEngine, made by the plugin dormek-webengine, which is loaded (and the engine
// started) when the first view is made. A build or installation without the plugin, or an engine
// that cannot start, makes none: WebView::create raises WebViewUnavailable with the reason.
void installWebEngineViews();
