#pragma once
// Pictures of a series are named by a number format, e.g. "ClothWash_Cloth_%d.png" for cloth i
// or "Ironing_Cloth_%d_%d.png" for cloth and stage; the formats stand in the code as written so
// that the asset check can tell which pictures the game asks for.
#include <cstdio>
#include <string>
#include <vector>

template <class... Numbers>
std::string assetName(const char* format, Numbers... numbers)
{
    char name[64];
    std::snprintf(name, sizeof name, format, numbers...);
    return name;
}

// The frames 1 to `count` of a series: "Bird-%d.png" gives "Bird-1.png" ... "Bird-5.png".
inline std::vector<std::string> assetSeries(const char* format, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(assetName(format, i));
    return names;
}
