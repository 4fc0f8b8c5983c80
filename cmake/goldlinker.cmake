# Development builds on Linux link with gold (-DBLOBMERE_GOLD_LINKER=ON,
# which tools/build.sh gives): a test program takes about a third of a
# second where the default linker takes two and a half, and a build links a
# hundred of them. gold comes with binutils, beside the default linker. The
# Debian package links with the default, as every package does.
option(BLOBMERE_GOLD_LINKER "Link with gold (development builds on Linux)" OFF)
if(BLOBMERE_GOLD_LINKER AND NOT WIN32)
    add_link_options(-fuse-ld=gold)
endif()
