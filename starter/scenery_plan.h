#pragma once
// The plan of the scenery "Vantia": its size, the airfield, the ridge, the lake and the places,
// and the functions that give its heights and land, shared by every file that describes it.
#include <cstdint>
#include <string>

namespace vant::starter::vantia {

constexpr const char* kName = "Vantia";
constexpr const char* kTerrainFile = "Vantia.ter";
constexpr const char* kFolder = "\\Terrain\\Vantia\\";
constexpr int kCellsPerTile = 8;                 // 500 m cells in the 4000 m tile
constexpr double kCellSize = 500;                // m
constexpr int kCells = 128;                      // columns and rows of cells: 64 km
constexpr float kExtentKm = 64;
constexpr int kTiles = kCells / kCellsPerTile;   // 16 x 16
constexpr float kLon0 = 355.0f;                  // 5 degrees east, longitudes counted westward
constexpr float kLat0 = 38.0f;

constexpr const char* kFieldName = "Vantia Field";
constexpr double kFieldX = 12000, kFieldZ = 12000;   // m
constexpr double kFieldHeight = 300;                 // m, the flat disc round the airfield
// An aerotow climbs out through points up to three kilometres from the field at about 6 %: the
// ground must stay flat that far, or the tow plane rolls up the hillside with its glider.
constexpr double kFieldFlatRadius = 3000;            // flat out to here, blended out to twice that
constexpr double kFieldMeadowRadius = 3000;          // the airfield's meadow round it
constexpr int kRunwayDirection = 50;                 // degrees

constexpr float kWeatherTime = 1.5f;   // days: weather day 2 at noon; not 0, so club flights keep the elements

constexpr double kLakeX = 16000, kLakeZ = 40000, kLakeRadius = 2500;   // m
constexpr double kLakeLevel = 140;                                      // m
constexpr double kRidgeZ = 44000;                                       // m, the ridge line runs east-west
constexpr double kRidgeWest = 28000, kRidgeEast = 60000;                // m, its full-height stretch
constexpr double kRidgeSummitX = 46000;                                 // m

struct Place {
    const char* name;
    double x, z;
};
constexpr Place kPlaces[] = {{"Vantby", 15500, 16500}, {"Eastholm", 48000, 24000}, {"Lakeside", 20500, 36500}};

// Ground height in whole metres at a world point: what the cells and the elevation tiles hold.
int height_at(double x, double z);
// Land type of cell (i, j) as the terrain file stores it (the airfield marks its own cells).
int16_t land_type_at(int i, int j);
// Cloud factor of cell (i, j), 1..7: more over the ridge and its sunny slope.
int16_t cloud_factor_at(int i, int j);

// Sets the terrain globals the geographic formulas read (origin, extent) and calibrates them as
// the terrain reader does, so that texts written from here read back where meant.
void calibrate_geography();
// Latitude and west-positive longitude (degrees) of a world point by the degree formula of the
// task files, and the task-file texts of them ("E5*40.20'", "N38*23.10'").
void degrees_of(double x, double z, double& lat, double& lon_w);
std::string longitude_text(double lon_w);
// Latitude and east-positive longitude that the projection (Geo_A_Mundo) takes to (x, z):
// the form of the geographic references.
void geographic_point(float x, float z, float& lat, float& lon_e);
std::string latitude_text(double lat);

}  // namespace vant::starter::vantia
