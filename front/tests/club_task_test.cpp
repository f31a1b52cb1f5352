// The starter world's club task as the menu lists it and as its task file has it.
#include <sstream>

#include "front/tests/front_fixture.h"
#include "map/map.h"

namespace vant::test {

// The leg of each point line ("2) WP2 ... 18.1km ..."): the number after the coordinates.
std::vector<std::string> listed_legs(const std::vector<std::string>& lines) {
    std::vector<std::string> legs;
    for (const std::string& line : lines) {
        if (line.size() < 40 || !std::isdigit(static_cast<unsigned char>(line[0])) || line.find(") ") > 2) continue;
        std::istringstream rest(line.substr(37));
        double km = 0;
        rest >> km;
        legs.push_back(Formatea_Numero(static_cast<float>(km), "0.0"));
    }
    return legs;
}

// The last turnpoint lies over 10 km from the field, so the reader moves the final point 1 km
// short of it; the landing line still names the field, and its leg is the leg to the field.
TEST_F(MenuProgram, TheClubTasksLegsOnTheMenuAreThoseOfItsTaskFile) {
    RamaCarrera = "Clubs";
    NombreClub = "VantiaClub";
    ClubDefinition definition;
    ASSERT_TRUE(read_club_definition(definition));
    Lee_Terreno();
    Lee_Bases();
    MiBase = 0;
    int16_t day = 1;
    ASSERT_TRUE(Lee_Tarea_Menu(day));
    ASSERT_EQ(NumPuntosRuta, 4) << "the landing line became the final point";

    std::vector<std::string> file_lines;
    std::istringstream file(folder.read("Clubs/VantiaClub.tmp"));
    for (std::string line; std::getline(file, line);) file_lines.push_back(line);
    const std::vector<std::string> written = listed_legs(file_lines);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(listed_legs(LTask), written);
}

}  // namespace vant::test
