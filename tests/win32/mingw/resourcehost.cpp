// Stands in for the saver's code: Blobmere.scr here exists to carry the
// saver's resources, as the real executable links them.
int main()
{
    return 0;
}
