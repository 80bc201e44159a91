#pragma once
// A PictureList gathers from a screen's tables the pictures it shows from its first frames on:
// the level selection screen has them made ready while the child chooses (TextureCache::loadAhead).
#include <cstddef>
#include <string>
#include <vector>

using PictureList = std::vector<std::string>;

// The picture of each row of a table (rows that name it `image`).
template <class Row, std::size_t N>
void addPictures(PictureList& list, const Row (&rows)[N])
{
    for (const Row& row : rows) list.push_back(row.image);
}
template <class Row>
void addPicture(PictureList& list, const Row& row)
{
    list.push_back(row.image);
}
// Names as they stand (a frame list), or a series by number (cf. assetSeries).
template <std::size_t N>
void addPictures(PictureList& list, const char* const (&names)[N])
{
    list.insert(list.end(), names, names + N);
}
inline void addPictures(PictureList& list, const PictureList& names)
{
    list.insert(list.end(), names.begin(), names.end());
}
