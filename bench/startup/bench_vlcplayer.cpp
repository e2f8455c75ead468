// The anchor of the first-picture benchmark: libVLC playing a file through
// its own video output in its own window, nothing else.
//
//   bench_vlcplayer FILE [LIBVLC_OPTIONS...]
//
// Plays until it is ended by a signal.

#include <vlc/vlc.h>

#include <cstdio>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: bench_vlcplayer FILE [LIBVLC_OPTIONS...]\n");
        return 2;
    }
    libvlc_instance_t *vlc = libvlc_new(argc - 2, argv + 2);
    if (!vlc)
        return 1;
    libvlc_media_t *media = libvlc_media_new_path(vlc, argv[1]);
    libvlc_media_player_t *player = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);
    libvlc_media_player_play(player);
    for (;;)
        pause();
}
