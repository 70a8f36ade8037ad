#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace platform {

// A square picture pre-rendered at one size (16 for 16 x 16 pixels).
struct SizedPicture {
    QString file;
    int size;
};

// An icon of pictures pre-rendered at a few sizes that reads each file only when its size is first
// drawn: a toolbar on a screen at scale 1 never decodes its 24 and 32 pixel pictures. It chooses
// and draws exactly as an icon given all the files at once (the smallest picture at least as large
// as asked for, else the largest; other modes made from it by the style).
QIcon IconOfSizedPictures(QList<SizedPicture> pictures);

} // namespace platform
