#pragma once
// The kinds that later work builds, by name: the only place their names are written. Until a kind
// is built, game code reaches it through the by-name lookups with these names (it then has no
// instances: creating one makes nothing, and every test on it finds none). When a kind is built,
// its line goes and every use stops compiling, to be named by its type instead.
namespace zw::pending {

inline constexpr char astrogator[] = "astrogator";
inline constexpr char binbo[] = "binbo";
inline constexpr char binbocandy[] = "binbocandy";
inline constexpr char boxdoor[] = "boxdoor";
inline constexpr char boxentrance[] = "boxentrance";
inline constexpr char cannon[] = "cannon";
inline constexpr char chickenrocket[] = "chickenrocket";
inline constexpr char cowboss[] = "cowboss";
inline constexpr char crtwithlegs[] = "crtwithlegs";
inline constexpr char flappybird[] = "flappybird";
inline constexpr char flappybirdguy[] = "flappybirdguy";
inline constexpr char flappybirdparasite[] = "flappybirdparasite";
inline constexpr char flesh[] = "flesh";
inline constexpr char flyingfrog[] = "flyingfrog";
inline constexpr char frog[] = "frog";
inline constexpr char guyboss[] = "guyboss";
inline constexpr char guybosslimb[] = "guybosslimb";
inline constexpr char guybosslimbdebris[] = "guybosslimbdebris";
inline constexpr char guybosslimbwp[] = "guybosslimbwp";
inline constexpr char guybossmindeye[] = "guybossmindeye";
inline constexpr char guybossparasite[] = "guybossparasite";
inline constexpr char guybossscreen[] = "guybossscreen";
inline constexpr char guybosstongue[] = "guybosstongue";
inline constexpr char guymind[] = "guymind";
inline constexpr char hector[] = "hector";
inline constexpr char hectorbody[] = "hectorbody";
inline constexpr char husk[] = "husk";
inline constexpr char husklazer[] = "husklazer";
inline constexpr char insect[] = "insect";
inline constexpr char neckmanleg[] = "neckmanleg";
inline constexpr char neckmanthigh[] = "neckmanthigh";
inline constexpr char potatoe[] = "potatoe";
inline constexpr char pukeclaw[] = "pukeclaw";
inline constexpr char puppy[] = "puppy";
inline constexpr char rudblood[] = "rudblood";
inline constexpr char rudolph[] = "rudolph";
inline constexpr char ship[] = "ship";
inline constexpr char shipchickenrocket[] = "shipchickenrocket";
inline constexpr char shipenemybullet[] = "shipenemybullet";
inline constexpr char shrimp[] = "shrimp";
inline constexpr char squidrocket[] = "squidrocket";
inline constexpr char turtle[] = "turtle";
inline constexpr char tutparent[] = "tutparent";
inline constexpr char tutsaw[] = "tutsaw";
inline constexpr char tutstextralife[] = "tutstextralife";
inline constexpr char walblood[] = "walblood";
inline constexpr char walrider[] = "walrider";
inline constexpr char xmasyaehgurt[] = "xmasyaehgurt";
inline constexpr char yaehgurtman[] = "yaehgurtman";

}  // namespace zw::pending
