#pragma once
// The program's views: the one place that knows every view folder. Called once at start-up,
// before any document window creates a view.

// Installs the view names for document links and undo texts and registers the creators of every
// view folder with the view class factory's registry.
void registerViews();
