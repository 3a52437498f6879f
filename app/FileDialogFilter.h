#pragma once

#include <string>
#include <string_view>
#include <vector>

// A file dialog's filter written the classic way, pairs of a shown text and its patterns
// ending with "||" ("Movie File(*.mov)|*.mov|All File(*.*)|*.*||"), as the name filters
// of Qt's file dialog: "shown text (patterns)", patterns separated by spaces. "*.*" means
// every file, as it does on the desktops that wrote such filters, dotless names included.
// With QFileDialog::HideNameFilterDetails the dialog shows just the text as written.
std::vector<std::string> ToQtNameFilters(std::string_view filter);
