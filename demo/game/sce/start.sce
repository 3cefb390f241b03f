// The title: for now the sample game waits on a black screen.
Title()
{
}
