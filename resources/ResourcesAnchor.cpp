// The bundle's files are compiled in as Qt resources; this unit only gives the library a body.
namespace mzr_resources_anchor {
int anchor = 0;
}
