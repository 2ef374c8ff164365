/*
 * Constant tables for the data generator: 32 schools, 8 coach files and 3 playbook files. Each
 * school names its coach and playbook by base name, and every one of those names matches a file
 * entry in kCoaches or kPlaybooks, so the lists must change together. School colours are the
 * palette constants of genlib.
 */
#include "teamtable.h"

#include "palette.h"

namespace datagen {

using namespace genlib;

// Each row follows School: file base name, full name, short name, initials, team name, state,
// climate zone, primary and secondary colour, playbook, coach, song. File names are at most eight
// characters, short names at most twelve (the test checks shortSchoolName against 12), and climate
// zones span 0..6. Songs run 1..8 and repeat, so four schools share each fight song. No two rows
// share the same primary and secondary pair. WriteTeam takes the stadium city from the first word
// of the full name and the stadium name from the short name.
const School kSchools[32] = {
    {"Korvenda", "Korvenda University", "Korvenda", "KU", "Vosks", "New York", 4, kRoyal, kGold, "Korvenda", "Korvenda", 1},
    {"PELLMONT", "Pellmont College", "Pellmont", "PC", "Foxhounds", "Pennsylvania", 4, kMaroon, kSilver, "OPTION", "CAUTIOUS", 2},
    {"ARROWMER", "Arrowmere University", "Arrowmere", "AU", "Mariners", "Massachusetts", 5, kNavy, kWhite, "SPREAD", "AIRCOACH", 3},
    {"QUENNICK", "Quennick State", "Quennick St", "QS", "Herons", "Maryland", 3, kTeal, kWhite, "OPTION", "BALANCE", 4},
    {"STRAVELL", "Stravelle Institute", "Stravelle", "SI", "Lamplighters", "Connecticut", 4, kBlack, kGold, "Korvenda", "GENIUS", 5},
    {"HONDERBY", "Honderby College", "Honderby", "HC", "Pikemen", "New Jersey", 4, kScarlet, kBlack, "Korvenda", "GAMBLER", 6},
    {"VANTREUX", "Vantreux University", "Vantreux", "VU", "Moose", "Vermont", 4, kForest, kGold, "SPREAD", "ROOKIE", 7},
    {"MIRROWFD", "Mirrowfield College", "Mirrowfield", "MC", "Gulls", "Maine", 5, kSky, kNavy, "OPTION", "GROUNDER", 8},
    {"DELLACRT", "Dellacourt University", "Dellacourt", "DU", "Ironhands", "Alabama", 6, kCrimson, kGold, "Korvenda", "BALANCE", 1},
    {"OSTERBY", "Osterby State", "Osterby St", "OS", "Hornets", "Georgia", 6, kOrange, kNavy, "SPREAD", "AIRCOACH", 2},
    {"PALMARO", "Palmaro University", "Palmaro", "PU", "Egrets", "Florida", 6, kKelly, kOrange, "SPREAD", "GAMBLER", 3},
    {"BAYOUMNT", "Bayoumont College", "Bayoumont", "BC", "Crawdads", "Louisiana", 6, kPurple, kSilver, "OPTION", "GROUNDER", 4},
    {"CRAGMOOR", "Cragmoor University", "Cragmoor", "CU", "Ridgebacks", "Tennessee", 3, kBrown, kOrange, "OPTION", "CAUTIOUS", 5},
    {"TARROWGT", "Tarrowgate College", "Tarrowgate", "TC", "Heelers", "North Carolina", 3, kSky, kMaroon, "Korvenda", "GENIUS", 6},
    {"MESQUIVA", "Mesquiva State", "Mesquiva St", "MS", "Scorpions", "Texas", 1, kScarlet, kSilver, "SPREAD", "AIRCOACH", 7},
    {"SALLOWBY", "Sallowby University", "Sallowby", "SU", "Catfish", "Mississippi", 6, kTeal, kGold, "Korvenda", "ROOKIE", 8},
    {"IRONVALE", "Ironvale University", "Ironvale", "IU", "Forgemen", "Ohio", 2, kBlack, kOrange, "OPTION", "GROUNDER", 1},
    {"LAKEHARW", "Lakeharrow State", "Lakeharrow", "LS", "Muskies", "Michigan", 5, kNavy, kSky, "Korvenda", "BALANCE", 2},
    {"QUILLAN", "Quillan College", "Quillan", "QC", "Pacers", "Indiana", 2, kCrimson, kBlack, "SPREAD", "GAMBLER", 3},
    {"CORNHOLW", "Cornhollow University", "Cornhollow", "CH", "Harvesters", "Iowa", 2, kGold, kBrown, "Korvenda", "CAUTIOUS", 4},
    {"FROSTMCH", "Frostmarch University", "Frostmarch", "FU", "Lynx", "Wisconsin", 5, kSilver, kScarlet, "OPTION", "GENIUS", 5},
    {"PLAINSWD", "Plainsward State", "Plainsward", "PS", "Pronghorns", "Nebraska", 2, kForest, kWhite, "OPTION", "GROUNDER", 6},
    {"VARNHOLD", "Varnhold University", "Varnhold", "VH", "Comets", "Illinois", 2, kRoyal, kSilver, "Korvenda", "AIRCOACH", 7},
    {"LOONWATR", "Loonwater College", "Loonwater", "LC", "Loons", "Minnesota", 5, kPurple, kWhite, "OPTION", "ROOKIE", 8},
    {"SIERRAVL", "Sierravale University", "Sierravale", "SV", "Condors", "California", 1, kGold, kNavy, "SPREAD", "GENIUS", 1},
    {"CEDARWCK", "Cedarwick College", "Cedarwick", "CW", "Loggers", "Oregon", 0, kForest, kOrange, "Korvenda", "BALANCE", 2},
    {"RAINHOLW", "Rainhollow University", "Rainhollow", "RU", "Otters", "Washington", 0, kTeal, kNavy, "Korvenda", "CAUTIOUS", 3},
    {"DUSTMESA", "Dustmesa State", "Dustmesa St", "DS", "Sidewinders", "Arizona", 1, kOrange, kTeal, "OPTION", "GAMBLER", 4},
    {"SUMMITRC", "Summitreach College", "Summitreach", "SC", "Peakhawks", "Colorado", 2, kSky, kSilver, "SPREAD", "BALANCE", 5},
    {"SALTBROK", "Saltbrook University", "Saltbrook", "SB", "Saltriders", "Utah", 1, kCrimson, kNavy, "Korvenda", "GROUNDER", 6},
    {"SAGEBRND", "Sagebrand State", "Sagebrand St", "SG", "Silverjacks", "Nevada", 1, kBlack, kTeal, "SPREAD", "AIRCOACH", 7},
    {"ELKHAVEN", "Elkhaven College", "Elkhaven", "EC", "Stags", "Montana", 5, kBrown, kGold, "OPTION", "ROOKIE", 8},
};

// Twelve trait bytes per coach, each between 2 and 9 here; the test requires every trait byte of a
// written coach file to lie in 1..10. The first entry shares its base name with the first school
// and the first playbook.
const CoachFile kCoaches[8] = {
    {"Korvenda", "Korvenda Staff", {7, 6, 6, 5, 6, 5, 5, 5, 6, 5, 5, 5}},
    {"BALANCE", "Balanced", {6, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
    {"GAMBLER", "Gambler", {4, 9, 8, 8, 9, 6, 5, 5, 4, 5, 7, 5}},
    {"CAUTIOUS", "Cautious", {7, 2, 3, 3, 3, 5, 5, 5, 7, 6, 3, 5}},
    {"GROUNDER", "Ground Game", {6, 5, 6, 4, 5, 5, 5, 5, 6, 5, 3, 5}},
    {"AIRCOACH", "Air Attack", {6, 7, 5, 6, 6, 5, 5, 5, 5, 5, 7, 5}},
    {"GENIUS", "Genius", {8, 6, 6, 3, 6, 6, 6, 6, 7, 7, 5, 9}},
    {"ROOKIE", "Rookie", {3, 5, 5, 8, 5, 5, 5, 5, 3, 5, 5, 2}},
};

// These base names are the values schools give in their playbook field.
const PlaybookFile kPlaybooks[3] = {
    {"Korvenda", "Korvenda Pro Set"},
    {"OPTION", "Triple Option"},
    {"SPREAD", "Spread Air"},
};

}  // namespace datagen
