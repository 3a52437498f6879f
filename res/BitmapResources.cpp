#include "res/BitmapResources.h"

#include <cstdint>

QString BitmapResourcePath(int id) {
    return QStringLiteral(":/bitmaps/%1.bmp").arg(static_cast<std::uint16_t>(id));
}
